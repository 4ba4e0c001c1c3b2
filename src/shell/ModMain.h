// Start-up of the main program.
#pragma once

// Checks RurEzez.ini, fixes the licensee number and the tenant connection
// values and shows the main window. Returns false when the program must end
// (RurEzez.ini is missing); the message has been shown then.
bool Main();

// Reads the licensee number and the connection values (steps 2 to 5 of Main).
void LoadStartValues();

// Makes the program's end (the event loop left) close its connections and
// copy the logs back into the database files. Main does it.
void CloseDatabasesAtQuit();

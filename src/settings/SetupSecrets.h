// Protection at rest of the service credentials of the Setup row (RFTP_PASS,
// T_PWD, T_KEY): sealed with a key of the installation settings, so that a
// copy of the database alone does not give them away.
#pragma once
#include <QString>

// The stored form of a credential; empty stays empty. Makes the installation's
// key on first use (SetupSecretKey).
QString ProtectSetupSecret(const QString& plain);
// The credential in clear. A value stored unprotected (older installations)
// comes back unchanged; a sealed value that this installation's key cannot
// open gives an empty text.
QString UnprotectSetupSecret(const QString& stored);
bool IsProtectedSetupSecret(const QString& stored);

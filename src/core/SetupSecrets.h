// Protection at rest of the service credentials of the Setup row (RFTP_PASS,
// T_PWD, T_KEY): sealed with the tenant's key, which every workstation of the
// tenant holds in its installation settings, so that a copy of the database
// alone does not give them away.
#pragma once
#include <QString>
#include <QStringList>

// Whether this workstation may seal credentials for the tenant.
enum class SetupKeyState {
  Ready,      // the key is the tenant's
  Missing,    // the installation settings hold no key
  Different,  // the key is not the one the tenant's values were sealed with
};

// `storedCheck` is the tenant's SetupKeyCheck, empty when the tenant has none
// (a database made before the check): then the key is the tenant's when it
// opens every sealed value among `storedSecrets`.
SetupKeyState SetupKeyStateFor(const QString& storedCheck, const QStringList& storedSecrets);
// The check of this workstation's key; empty without a key.
QString ThisWorkstationKeyCheck();
// What the settings dialog says when the key is not Ready.
QString SetupKeyStateText(SetupKeyState state);

// The stored form of a credential; empty stays empty. Needs the key (throws
// std::runtime_error without one): callers seal only when the state is Ready.
QString ProtectSetupSecret(const QString& plain);
// The credential in clear. A value stored unprotected (older installations)
// comes back unchanged; a sealed value that this installation's key cannot
// open gives an empty text.
QString UnprotectSetupSecret(const QString& stored);
bool IsProtectedSetupSecret(const QString& stored);

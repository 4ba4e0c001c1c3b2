/*
 * Decides which client the tax screens get: the held factory makes it when one is set, otherwise
 * an HTTPS client is built from the installation settings.
 */
#include "ETaxClient.h"

#include "ETaxHttpsClient.h"
#include "platform/ini/ProgramFolder.h"

namespace etax {
namespace {

ClientFactory& ETaxFactoryHeld() {
  static ClientFactory factory;
  return factory;
}

}  // namespace

std::unique_ptr<ETaxClient> MakeClient() {
  // An empty std::function tests false; calling it would throw.
  if (const ClientFactory& factory = ETaxFactoryHeld()) return factory();
  return std::make_unique<ETaxHttpsClient>(ETaxHttpsClient::FromInstallSettings());
}

void SetClientFactory(ClientFactory factory) { ETaxFactoryHeld() = std::move(factory); }

ClientFactory CurrentClientFactory() { return ETaxFactoryHeld(); }

QString PartnerId() {
  return profile::InstallSettingValue(QString::fromLatin1(kPartnerIdSetting)).trimmed();
}

}  // namespace etax

#include "InstallFolders.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Sets or removes an environment variable for the scope.
class EnvValue {
 public:
  EnvValue(const char* name, const char* value) : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {
    if (value) qputenv(name, value); else qunsetenv(name);
  }
  ~EnvValue() {
    if (had_) qputenv(name_, old_); else qunsetenv(name_);
  }

 private:
  const char* name_;
  bool had_;
  QByteArray old_;
};

// Where data and programs are for each kind of installation: a folder the
// shop owns keeps both together; a packaged one keeps the programs where
// the package put them and the data in the user's data folder, unless
// MARROWBY_HOME names it.
TEST(InstallFolders, DataAndProgramsGoWhereTheirInstallationKeepsThem) {
  QTemporaryDir dir;
  const QString programs = dir.filePath(QStringLiteral("lib/marrowby"));
  const QString home = dir.filePath(QStringLiteral("home"));
  EnvValue homeVar("HOME", home.toLocal8Bit().constData());
  const struct {
    const char* what;
    bool packaged;
    const char* marrowbyHome;
    const char* xdgDataHome;
    QString data, updated;
  } cases[] = {
      {"a folder of the shop", false, nullptr, nullptr, programs, programs},
      {"a folder of the shop, MARROWBY_HOME", false, "/srv/shop", nullptr, QStringLiteral("/srv/shop"),
       QStringLiteral("/srv/shop")},
      {"packaged", true, nullptr, nullptr, home + QStringLiteral("/.local/share/marrowby"), programs},
      {"packaged, XDG_DATA_HOME", true, nullptr, "/data/kim", QStringLiteral("/data/kim/marrowby"), programs},
      {"packaged, a relative XDG_DATA_HOME is no base", true, nullptr, "rel",
       home + QStringLiteral("/.local/share/marrowby"), programs},
      {"packaged, MARROWBY_HOME", true, "/srv/shop/", "/data/kim", QStringLiteral("/srv/shop"), programs},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QDir().mkpath(programs);
    QFile::remove(programs + QStringLiteral("/installed-by-package"));
    if (c.packaged) {
      QFile marker(programs + QStringLiteral("/installed-by-package"));
      ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    }
    EnvValue marrowbyHome("MARROWBY_HOME", c.marrowbyHome);
    EnvValue xdg("XDG_DATA_HOME", c.xdgDataHome);
    EXPECT_EQ(profile::IsPackagedInstallation(programs), c.packaged);
    EXPECT_EQ(profile::DataFolderOf(programs), c.data);
    EXPECT_EQ(profile::ProgramFilesFolderOf(programs), c.updated);
  }
}

}  // namespace

/*
 * Drives the updater end to end against real servers on loopback and checks both the events it
 * reports and the bytes left on disk. Most update tests follow one path: install an old release,
 * publish a new one, connect, make the list, start the transfer and pump the event loop until the
 * last event has arrived. Tests of refusals, faults and cancels also snapshot the installation
 * beforehand and compare it afterwards. The updater's session and folder are process-wide, so
 * tests disconnect and reset the folder when they finish. The last tests check path rules and
 * manifest writing without a server.
 */
#include "Manifest.h"
#include "UpdateServer.h"
#include "platform/ftp/testing/FtpTestServer.h"
#include "testing/UpdateTesting.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using updatetest::ReadFile;
using updatetest::Snapshot;

// Has to name the same folder that UpdateFolders::Remote() creates under the server root, or no
// manifest is found.
const QString kFolder = QStringLiteral("MARROWBY/");

// The two lists grow together, so index i in both belongs to the same event.
struct Recorded {
  QList<int> kinds;
  QList<update::UpdateEvent> events;
};

// Runs the update to its last event and returns what the callback saw.
class UpdateRun {
 public:
  // The returned function holds a pointer to this object, so the run has to outlive every event of
  // the session it is given to. The event is recorded before the hook is called, so an event on
  // which the hook cancels is still in the record.
  update::UpdateCallback Callback() {
    return [this](int kind, const update::UpdateEvent& e) {
      seen_.kinds.append(kind);
      seen_.events.append(e);
      if (onEvent_) onEvent_(kind);
    };
  }
  void OnEvent(std::function<void(int)> f) { onEvent_ = std::move(f); }
  // Events are queued to the thread that connected, which is this one, so nothing is recorded
  // unless the loop pumps them here. UpdateRunning() stays true while the last event is queued, so
  // the loop ends only after it is delivered or the time is up; a timeout gives false.
  bool WaitForEnd(int ms = 30000) {
    QElapsedTimer t;
    t.start();
    while (update::UpdateRunning() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QCoreApplication::processEvents();
    return !update::UpdateRunning();
  }
  const Recorded& Seen() const { return seen_; }
  // The kinds with each run of 21s shown once.
  QList<int> Shape() const {
    // How many pieces a file arrives in depends on the transport, so only the order of the kinds
    // can be compared. For example 20, 21, 21, 21, 20, 21 becomes 20, 21, 20, 21.
    QList<int> out;
    for (int k : seen_.kinds)
      if (!(k == update::kEventBytes && !out.isEmpty() && out.last() == k)) out.append(k);
    return out;
  }

 private:
  Recorded seen_;
  std::function<void(int)> onEvent_;
};

// b.txt has 5 bytes here and in NewFiles(), so its size alone does not show that it changed; the
// first test still expects it on the list with flag 0.
const QMap<QString, QByteArray> kOldFiles = {{QStringLiteral("a.txt"), "old a"},
                                             {QStringLiteral("b.txt"), "old b"},
                                             {QStringLiteral("lib/c.so"), "old c"}};

// QMap iterates in key order, which gives a.txt, b.txt, lib/c.so. The 70000 bytes of lib/c.so make
// one file far larger than the others.
QMap<QString, QByteArray> NewFiles() {
  return {{QStringLiteral("a.txt"), QByteArray(3000, 'a')},
          {QStringLiteral("b.txt"), "new b"},
          {QStringLiteral("lib/c.so"), QByteArray(70000, 'c')}};
}

// The update server on each transport: Debian's python http.server, or the
// project's FTP test server, both over the same folder.
class UpdateServerTest : public ::testing::TestWithParam<QString> {
 protected:
  void SetUp() override {
    update::SetUpdateFolder(folders_.Install());
    folders_.Installed(kOldFiles, QStringLiteral("1.0"));
  }
  // Runs before the fixture's members are destroyed, so the session ends while its server and
  // folders still exist.
  void TearDown() override {
    update::DisconnectUpdateServer();
    update::SetUpdateFolder(QString());
  }

  // Starts the server over the folder; its address.
  QString StartServer() {
    // Python's http.server ignores the login that Connect() sends, so the same account can be
    // passed on both transports.
    if (GetParam() == QLatin1String("http")) {
      http_ = std::make_unique<updatetest::PythonHttpServer>(folders_.ServerRoot());
      EXPECT_TRUE(http_->Running());
      return http_->Url();
    }
    ftp_ = std::make_unique<FtpTestServer>(QStringLiteral("update"), QStringLiteral("up-pass-1234"));
    EXPECT_TRUE(ftp_->Running()) << ftp_->Error().toStdString();
    // The FTP server brings its own root folder. ServerRoot() is deleted and becomes a symbolic
    // link to that root, so what Publish() writes through Remote() is what the server offers. This
    // also wipes the remote folder, which is why it is made again and why StartServer() has to
    // come before Publish().
    QDir(folders_.ServerRoot()).removeRecursively();
    QFile::link(ftp_->Root(), folders_.ServerRoot());  // one folder for both
    QDir().mkpath(folders_.Remote());
    return QStringLiteral("ftp://127.0.0.1:%1/").arg(ftp_->Port());
  }
  bool Connect(const QString& address, UpdateRun& run) {
    return update::ConnectUpdateServer(address, QStringLiteral("update"), QStringLiteral("up-pass-1234"), kFolder,
                                       run.Callback());
  }

  // Declared before the servers and so destroyed after them: the folders are removed only once the
  // server has stopped.
  updatetest::UpdateFolders folders_;
  std::unique_ptr<updatetest::PythonHttpServer> http_;
  std::unique_ptr<FtpTestServer> ftp_;
};

TEST_P(UpdateServerTest, ThreeFilesArriveInOrderAndReplaceTheInstalledOnes) {
  const QString address = StartServer();
  folders_.Publish(NewFiles(), QStringLiteral("1.1"), QStringLiteral("b.txt"));
  UpdateRun run;
  ASSERT_TRUE(Connect(address, run));
  const quintptr list = update::CreateUpdateList(QString::fromUtf8(updatetest::kProduct), 0);
  ASSERT_NE(list, 0u) << update::UpdateLastError();
  update::UpdateListInfo info;
  ASSERT_TRUE(update::GetUpdateListInfo(&info));
  EXPECT_EQ(info.count, 3u);
  // The sizes of a.txt, b.txt and lib/c.so, 73005 bytes in all.
  EXPECT_EQ(info.totalSize, 3000 + 5 + 70000);
  EXPECT_EQ(info.notes, QStringLiteral("b.txt"));
  ASSERT_TRUE(update::StartUpdate(list));
  ASSERT_TRUE(run.WaitForEnd());

  using namespace update;
  // All three transfers end before the first file is put in place, so no kEventApplying may stand
  // between two files.
  EXPECT_EQ(run.Shape(), (QList<int>{kEventNextFile, kEventBytes, kEventNextFile, kEventBytes, kEventNextFile,
                                     kEventBytes, kEventApplying, kEventApplying, kEventApplying, kEventDone}));
  // Each file's pieces add up to its size.
  QMap<QString, qint64> received;
  QString current;
  for (const auto& e : run.Seen().events) {
    // Only kEventNextFile carries a name, so the pieces after it are credited to that file. The
    // later events have a count of 0 and add nothing to the last one.
    if (!e.name.isEmpty()) current = e.name;
    received[current] += e.count;
  }
  EXPECT_EQ(received.value("a.txt"), 3000);
  EXPECT_EQ(received.value("lib/c.so"), 70000);
  const auto files = NewFiles();
  for (auto it = files.begin(); it != files.end(); ++it)
    EXPECT_EQ(ReadFile(folders_.Install() + u'/' + it.key()), it.value()) << it.key().toStdString();
  EXPECT_EQ(ReadFile(folders_.Install() + "/update-manifest.txt"), ReadFile(folders_.Remote() + "/manifest.txt"));
  EXPECT_FALSE(QFileInfo::exists(folders_.Install() + "/.update-staging"));
  update::CloseUpdateList(list);

  // Now current: the same check finds nothing, by sizes and by hashes.
  ASSERT_TRUE(Connect(address, run));
  EXPECT_EQ(update::CreateUpdateList(QString::fromUtf8(updatetest::kProduct), 0), 0u);
  EXPECT_EQ(update::UpdateLastError(), update::kErrNothingToUpdate);
  EXPECT_EQ(update::CreateUpdateList(QString::fromUtf8(updatetest::kProduct), 1), 0u);
  EXPECT_EQ(update::UpdateLastError(), update::kErrNothingToUpdate);
  // A damaged file of the same size is found by the hashing check only.
  updatetest::WriteFile(folders_.Install() + "/b.txt", "bad b");
  EXPECT_EQ(update::CreateUpdateList(QString::fromUtf8(updatetest::kProduct), 0), 0u);
  const quintptr mend = update::CreateUpdateList(QString::fromUtf8(updatetest::kProduct), 1);
  ASSERT_NE(mend, 0u);
  ASSERT_TRUE(update::GetUpdateListInfo(&info));
  EXPECT_EQ(info.count, 1u);
}

// Every fault leaves the installation byte for byte as it was.
TEST_P(UpdateServerTest, AFaultLeavesEveryInstalledFileAsItWas) {
  const QString address = StartServer();
  const QString product = QString::fromUtf8(updatetest::kProduct);
  // Version 1.1 and sequence 9 are above the installed 1.0 and 0, so these hand-written manifests
  // are not turned down as older releases.
  const QByteArray head = "MARROWBY-UPDATE 2\nproduct " + product.toUtf8() + "\nversion 1.1\nsequence 9\n";
  // The hash is 64 times 'a' and belongs to no published file. That does not matter, because these
  // manifests are refused when the list is made, before any file is fetched.
  auto entry = [](const char* path) {
    return QByteArray("file 5 ") + QByteArray(64, 'a') + " 0644 " + path + "\n";
  };
  struct Case {
    const char* name;
    std::function<void()> arrange;
    int listError;  // 0: the list is made and the transfer fails
    bool connects = true;
  };
  // A second key pair. The installation holds only the public key of its own pair, so a manifest
  // signed with this secret does not verify.
  QByteArray otherPublic, otherSecret;
  update::NewSigningKeys(&otherPublic, &otherSecret);
  const QList<Case> cases = {
      {"tampered file",
       [&] {
         folders_.Publish(NewFiles(), "1.1");
         // "evil!" has 5 bytes like the published "new b", so the size matches the signed manifest
         // and only the SHA-256 tells them apart.
         updatetest::WriteFile(folders_.Remote() + "/b.txt", "evil!");
       },
       0},
      {"file shorter than its size",
       [&] {
         folders_.Publish(NewFiles(), "1.1");
         // The server sends these 69000 bytes as a complete file, so the transfer itself succeeds;
         // the gap shows only against the 70000 in the manifest.
         updatetest::WriteFile(folders_.Remote() + "/lib/c.so", QByteArray(69000, 'c'));
       },
       0},
      {"wrong signature", [&] { folders_.Publish(NewFiles(), "1.1", QString(), otherSecret); },
       update::kErrNoVersionInfo},
      {"no manifest", [&] { QDir(folders_.Remote()).removeRecursively(); QDir().mkpath(folders_.Remote()); },
       update::kErrNoVersionInfo},
      {"path leaving the folder",
       [&] { folders_.PublishManifest(head + entry("../x")); },
       update::kErrNoUpdateTargets},
      {"absolute path",
       [&] { folders_.PublishManifest(head + entry("/etc/x")); },
       update::kErrNoUpdateTargets},
      {"notes outside the folder",
       [&] {
         // The file entry itself is acceptable, so the refusal comes from the notes path alone.
         folders_.PublishManifest(head + "notes ../../etc/passwd\n" + entry("a.txt"));
       },
       update::kErrNoUpdateTargets},
      {"the installation's key",
       [&] { folders_.PublishManifest(head + entry("update-key.pub")); },
       update::kErrNoUpdateTargets},
      {"another product",
       [&] { folders_.PublishManifest("MARROWBY-UPDATE 2\nproduct other\nversion 1.1\nsequence 9\n" + entry("a.txt")); },
       update::kErrNoVersionInfo},
      // "lib" is a file here: a.txt and b.txt are swapped in, lib/c.so cannot
      // be, and the first two go back.
      {"target that cannot be replaced mid-swap",
       [&] {
         // Changes the installation and not just the server. Nothing restores the folder
         // afterwards, so a case added after this one would start with "lib" as a file.
         QDir(folders_.Install() + "/lib").removeRecursively();
         updatetest::WriteFile(folders_.Install() + "/lib", "a file, not a folder");
         folders_.Publish(NewFiles(), "1.1");
       },
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // WriteSignedManifest lists what it finds in the folder, so files left by the previous case
    // would end up in the next manifest.
    QDir(folders_.Remote()).removeRecursively();
    QDir().mkpath(folders_.Remote());
    c.arrange();
    // Taken after arrange(), because a case may change the installation itself.
    const auto before = Snapshot(folders_.Install());
    UpdateRun run;
    ASSERT_TRUE(Connect(address, run));
    const quintptr list = update::CreateUpdateList(product, 1);
    if (c.listError) {
      EXPECT_EQ(list, 0u);
      EXPECT_EQ(update::UpdateLastError(), c.listError);
    } else {
      ASSERT_NE(list, 0u) << update::UpdateLastError();
      ASSERT_TRUE(update::StartUpdate(list));
      ASSERT_TRUE(run.WaitForEnd());
      ASSERT_FALSE(run.Seen().kinds.isEmpty());
      EXPECT_EQ(run.Seen().kinds.last(), update::kEventFailed);
      // A failed swap that was fully undone is not broken; only a mix of old and new files would
      // be.
      EXPECT_FALSE(run.Seen().events.last().broken);
    }
    EXPECT_EQ(Snapshot(folders_.Install()), before);
    // The session's callback points into `run`, which goes out of scope at the end of this pass.
    update::DisconnectUpdateServer();
  }
}

// A replaced file keeps its mode (a program its execute bits); a new one
// gets 0755 or 0644 as the manifest lists it.
TEST_P(UpdateServerTest, EachNewFileGetsTheModeOfTheFileItReplacesOrOfItsKind) {
  const QString address = StartServer();
  // The old mode is kept when it suits the file's kind: 0640 for data and 0750 for a program stay.
  // bin/was-data was 0644 and is now listed as a program, so it gets 0755, or it could not be
  // started.
  const struct {
    const char* path;
    int oldMode;  // -1: no old file
    bool program;
    int mode;
  } cases[] = {
      {"a.txt", 0640, false, 0640},
      {"bin/run", 0750, true, 0750},
      {"bin/was-data", 0644, true, 0755},
      {"bin/new-program", -1, true, 0755},
      {"new-data.txt", -1, false, 0644},
  };
  QMap<QString, QByteArray> installed, published;
  QStringList programs;
  for (const auto& c : cases) {
    if (c.oldMode >= 0) installed.insert(c.path, "old");
    published.insert(c.path, QByteArray("new ") + c.path);
    if (c.program) programs << c.path;
  }
  // Writes a fresh installed manifest that replaces the one from SetUp() and names only this
  // table's old files.
  folders_.Installed(installed, "1.0");
  for (const auto& c : cases)
    if (c.oldMode >= 0) ::chmod(QFile::encodeName(folders_.Install() + u'/' + c.path).constData(), mode_t(c.oldMode));
  folders_.Publish(published, "1.1", QString(), QByteArray(), -1, programs);
  UpdateRun run;
  ASSERT_TRUE(Connect(address, run));
  const quintptr list = update::CreateUpdateList(QString::fromUtf8(updatetest::kProduct), 1);
  ASSERT_NE(list, 0u) << update::UpdateLastError();
  ASSERT_TRUE(update::StartUpdate(list));
  ASSERT_TRUE(run.WaitForEnd());
  ASSERT_EQ(run.Seen().kinds.last(), update::kEventDone) << run.Seen().events.last().text.toStdString();
  // The mask drops the file type bits and keeps the permissions. `st` starts zeroed, so a missing
  // file reads as mode 0 and fails the comparison.
  auto modeOf = [&](const QString& path) {
    struct stat st {};
    ::stat(QFile::encodeName(folders_.Install() + u'/' + path).constData(), &st);
    return int(st.st_mode & 07777);
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReadFile(folders_.Install() + u'/' + c.path), QByteArray("new ") + c.path) << c.path;
    EXPECT_EQ(modeOf(c.path), c.mode) << c.path;
  }
  EXPECT_EQ(modeOf("update-manifest.txt"), 0644);
}

// An installation at 2.0 (sequence 5) takes no signed release older than it,
// however validly signed: not by version, and not by sequence.
TEST_P(UpdateServerTest, AnOlderSignedReleaseIsRefusedAndChangesNothing) {
  const QString address = StartServer();
  // Version decides first and sequence only between equal versions: 1.0 with sequence 6 is refused
  // although 6 is above 5, and 2.0 with sequence 4 is refused for its sequence. 10.0 is accepted
  // although it sorts before 2.0 as text.
  const struct {
    const char* version;
    qint64 sequence;
    int error;  // 0: the list is made
  } cases[] = {
      {"1.0", 6, update::kErrOlderRelease},
      {"1.10", 9, update::kErrOlderRelease},  // compared as numbers, not as text: 1.10 < 2.0
      {"2.0", 4, update::kErrOlderRelease},
      {"2.0", 5, 0},  // the same release mends a damaged file
      {"2.0.1", 6, 0},
      {"10.0", 6, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.version) + " " + std::to_string(c.sequence));
    // Each pass starts again from 2.0 with sequence 5. The old files differ from the published
    // ones, so even the row with the same release has something to fetch.
    folders_.Installed(kOldFiles, "2.0", 5);
    QDir(folders_.Remote()).removeRecursively();
    folders_.Publish(NewFiles(), c.version, QString(), QByteArray(), c.sequence);
    const auto before = Snapshot(folders_.Install());
    UpdateRun run;
    ASSERT_TRUE(Connect(address, run));
    const quintptr list = update::CreateUpdateList(QString::fromUtf8(updatetest::kProduct), 1);
    if (c.error) {
      EXPECT_EQ(list, 0u);
      EXPECT_EQ(update::UpdateLastError(), c.error);
      EXPECT_EQ(update::RefusedReleaseVersion(), QString::fromLatin1(c.version));
      EXPECT_EQ(update::InstalledReleaseVersion(), QStringLiteral("2.0"));
    } else {
      EXPECT_NE(list, 0u) << update::UpdateLastError();
    }
    EXPECT_EQ(Snapshot(folders_.Install()), before);
    update::DisconnectUpdateServer();
  }
}

TEST_P(UpdateServerTest, ADeadServerOrAWrongPasswordDoesNotConnect) {
  // Listening on port 0 makes the system pick a free port; after close() nothing answers there, so
  // the connection is refused.
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost, 0);
  const quint16 deadPort = probe.serverPort();
  probe.close();
  UpdateRun run;
  EXPECT_FALSE(Connect(QStringLiteral("%1://127.0.0.1:%2/").arg(GetParam()).arg(deadPort), run));
  // Without a session there is no list to make, and the call returns 0.
  EXPECT_EQ(update::CreateUpdateList(QString::fromUtf8(updatetest::kProduct), 0), 0u);
  // Only the FTP server checks the password, so the wrong one is tried on that transport alone.
  if (GetParam() == QLatin1String("ftp")) {
    const QString address = StartServer();
    EXPECT_FALSE(update::ConnectUpdateServer(address, "update", "wrong", kFolder, run.Callback()));
  }
}

INSTANTIATE_TEST_SUITE_P(Transports, UpdateServerTest, ::testing::Values(QStringLiteral("http"), QStringLiteral("ftp")),
                         [](const auto& info) { return info.param.toStdString(); });

TEST(UpdateCancel, ACancelDuringAStalledTransferChangesNothing) {
  updatetest::UpdateFolders folders;
  update::SetUpdateFolder(folders.Install());
  folders.Installed(kOldFiles, "1.0");
  folders.Publish(NewFiles(), "1.1");
  // Reads the manifest and signature when constructed, so Publish() has to come first. It then
  // sends 1000 of the 3000 bytes of a.txt and goes silent, so the cancel has to end a transfer
  // that receives nothing more.
  updatetest::StallingUpdateServer server(folders.Remote());
  const auto before = Snapshot(folders.Install());
  UpdateRun run;
  run.OnEvent([](int kind) {
    // Runs on this thread from inside WaitForEnd(), while the worker is still waiting for the rest
    // of the file.
    if (kind == update::kEventBytes) update::CancelUpdate();
  });
  ASSERT_TRUE(update::ConnectUpdateServer(server.Url(), QString(), QString(), kFolder, run.Callback()));
  const quintptr list = update::CreateUpdateList(QString::fromUtf8(updatetest::kProduct), 0);
  ASSERT_NE(list, 0u) << update::UpdateLastError();
  ASSERT_TRUE(update::StartUpdate(list));
  ASSERT_TRUE(run.WaitForEnd(20000));
  // The run stops within the first file: no second kEventNextFile and no kEventApplying.
  EXPECT_EQ(run.Shape(), (QList<int>{update::kEventNextFile, update::kEventBytes, update::kEventCancelled}));
  EXPECT_EQ(Snapshot(folders.Install()), before);
  update::DisconnectUpdateServer();
  update::SetUpdateFolder(QString());
}

// A manifest or signature that streams without end is cut off at its small
// limit and refused; nothing of it stays in the folder.
TEST(UpdateLimits, AnEndlessManifestOrSignatureIsRefusedBeforeTheSignatureCheck) {
  for (const char* endless : {"manifest.txt", "manifest.sig"}) {
    SCOPED_TRACE(endless);
    updatetest::UpdateFolders folders;
    update::SetUpdateFolder(folders.Install());
    folders.Installed(kOldFiles, "1.0");
    folders.Publish(NewFiles(), "1.1");
    const auto before = Snapshot(folders.Install());
    updatetest::EndlessUpdateServer server(folders.Remote(), endless);
    UpdateRun run;
    ASSERT_TRUE(update::ConnectUpdateServer(server.Url(), QString(), QString(), kFolder, run.Callback()));
    EXPECT_EQ(update::CreateUpdateList(QString::fromUtf8(updatetest::kProduct), 0), 0u);
    EXPECT_EQ(update::UpdateLastError(), update::kErrNoVersionInfo);
    // Sent() counts what the server handed to its socket, not what the updater read. The extra 8
    // MiB leaves room for data buffered on the way.
    EXPECT_LT(server.Sent(), update::kMaxManifestBytes + (qint64(8) << 20));
    // Snapshot() includes hidden files, so a partial download left in a staging folder would show
    // up here.
    EXPECT_EQ(Snapshot(folders.Install()), before);
    update::DisconnectUpdateServer();
    update::SetUpdateFolder(QString());
  }
}

TEST(UpdateManifest, PlainRelativePathsOnly) {
  // Spaces, nested folders and names outside ASCII are allowed.
  for (const char* good : {"a.txt", "bin/Marrowby", "도움말/A000.htm", "a b/c d"})
    EXPECT_TRUE(update::IsPlainRelativePath(QString::fromUtf8(good))) << good;
  // Besides the ways out of the folder, these cover second spellings of a path such as "a//b" and
  // "./a", Windows drive and backslash forms, and a control character.
  for (const char* bad : {"", "../x", "a/../../x", "/etc/x", "a//b", "./a", "a/", "C:x", "a\\b", "a\tb"})
    EXPECT_FALSE(update::IsPlainRelativePath(QString::fromUtf8(bad))) << bad;
}

// A folder given as a relative path, as a publisher types it.
TEST(UpdateManifest, ARelativeFolderIsSignedWithPathsInsideIt) {
  QTemporaryDir dir;
  // The working directory belongs to the whole process. It is put back before the results are
  // checked, since a failing ASSERT leaves the function at once, but after ParseManifest's input
  // is read through the relative path.
  const QString before = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(dir.path()));
  updatetest::WriteFile(QStringLiteral("reltest/x.txt"), "x");
  updatetest::WriteFile(QStringLiteral("reltest/sub/y.txt"), "y");
  QByteArray pub, sec;
  ASSERT_TRUE(update::NewSigningKeys(&pub, &sec));
  QString error;
  const bool ok = update::WriteSignedManifest(QStringLiteral("reltest"), QStringLiteral("p"), QStringLiteral("1.0"), 1,
                                              QString(), sec, &error);
  update::Manifest m;
  const auto parsed = update::ParseManifest(updatetest::ReadFile(QStringLiteral("reltest/manifest.txt")), &m);
  QDir::setCurrent(before);
  ASSERT_TRUE(ok) << error.toStdString();
  ASSERT_EQ(parsed, update::ParseResult::Ok);
  QStringList paths;
  for (const auto& e : m.files) paths << e.path;
  // The paths are sorted and relative to the given folder, without "reltest/" in front. The
  // manifest and its signature lie in the same folder but are not listed.
  EXPECT_EQ(paths, (QStringList{"sub/y.txt", "x.txt"}));
}

}  // namespace

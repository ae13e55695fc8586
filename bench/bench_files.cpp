#include "bench_files.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>

#include "bench_body.h"
#include "transfer/file_transfer.h"

namespace bench {
namespace {

struct Timed {
  double seconds = -1;  // < 0: failed
};

Timed RunItem(const std::function<void(TFileTransferItem&)>& fill, bool passive) {
  TFileTransfer transfer;
  transfer.ShowDialog = false;
  transfer.FTPPassive = passive;
  TFileTransferItem& item = transfer.Items.Add();
  fill(item);
  QElapsedTimer timer;
  timer.start();
  transfer.Start();
  transfer.WaitUntilIdle(24 * 3600 * 1000);
  return {item.Copied() ? Seconds(timer) : -1.0};
}

Timed RunProgram(const QString& program, const QStringList& args) {
  QElapsedTimer timer;
  timer.start();
  const int code = QProcess::execute(program, args);
  return {code == 0 ? Seconds(timer) : -1.0};
}

// Best of `rounds` for both sides, alternating who goes first so neither
// always meets a fuller page cache. `check` verifies and removes the two
// results of a round.
bool BestOf(int rounds, const std::function<Timed()>& ours, const std::function<Timed()>& theirs,
            const std::function<bool()>& check, const char* theirName, double& bestOurs, double& bestTheirs,
            double mib) {
  bestOurs = bestTheirs = 1e30;
  for (int round = 0; round < rounds; ++round) {
    Timed a, b;
    if (round % 2 == 0) {
      a = ours();
      b = theirs();
    } else {
      b = theirs();
      a = ours();
    }
    if (a.seconds < 0 || b.seconds < 0 || !check()) {
      std::printf("round %d: a transfer failed or its file differs (ours %.3f s, %s %.3f s)\n", round + 1, a.seconds,
                  theirName, b.seconds);
      return false;
    }
    std::printf("round %d: ours %.3f s (%.0f MiB/s), %s %.3f s (%.0f MiB/s)\n", round + 1, a.seconds, mib / a.seconds,
                theirName, b.seconds, mib / b.seconds);
    std::fflush(stdout);
    bestOurs = std::min(bestOurs, a.seconds);
    bestTheirs = std::min(bestTheirs, b.seconds);
  }
  return true;
}

class FtpServerProcess {
 public:
  explicit FtpServerProcess(const QString& root) {
    process_.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(QUAVIK_FTP_SERVER_SCRIPT), root});
    if (!process_.waitForStarted(10000)) return;
    QByteArray line;
    while (!line.endsWith('\n') && process_.waitForReadyRead(10000)) line += process_.readLine();
    if (line.startsWith("PORT ")) port_ = line.mid(5).trimmed().toInt();
  }
  ~FtpServerProcess() {
    process_.closeWriteChannel();
    if (!process_.waitForFinished(3000)) {
      process_.kill();
      process_.waitForFinished(3000);
    }
  }
  int Port() const { return port_; }

 private:
  QProcess process_;
  int port_ = 0;
};

}  // namespace

int RunFtpBench(std::int64_t sizeMiB, int rounds) {
  const std::int64_t size = sizeMiB << 20;
  QTemporaryDir root, out;
  if (!WriteBody(root.filePath("big.bin"), size)) return 1;
  FtpServerProcess server(root.path());
  if (server.Port() <= 0) {
    std::printf("the FTP server did not start (/usr/bin/python3 with pyftpdlib)\n");
    return 1;
  }
  const QString url = QStringLiteral("ftp://user:secret@127.0.0.1:%1/big.bin").arg(server.Port());
  const QString ours = out.filePath("big.bin");
  const QString theirs = out.filePath("curl.bin");
  double bestOurs = 0, bestCurl = 0;
  const bool ok = BestOf(
      rounds,
      [&] {
        return RunItem(
            [&](TFileTransferItem& item) {
              item.Protocol = wpFtp;
              item.FTPHost = QStringLiteral("127.0.0.1");
              item.FTPPort = server.Port();
              item.FTPUserID = QStringLiteral("user");
              item.FTPPassword = QStringLiteral("secret");
              item.URL = QStringLiteral("big.bin");
              item.TargetDir = out.path();
            },
            true);
      },
      [&] { return RunProgram(QStringLiteral("curl"), {"-s", "-o", theirs, url}); },
      [&] {
        const bool same = FileHasBody(ours, size) && FileHasBody(theirs, size);
        QFile::remove(ours);
        QFile::remove(theirs);
        return same;
      },
      "curl", bestOurs, bestCurl, static_cast<double>(sizeMiB));
  if (!ok) return 1;
  std::printf("ftp download throughput vs curl: %.3f\n", bestCurl / bestOurs);
  return 0;
}

int RunCopyBench(std::int64_t sizeMiB, int rounds) {
  const std::int64_t size = sizeMiB << 20;
  QTemporaryDir dir;
  const QString source = dir.filePath("source.bin");
  if (!WriteBody(source, size)) return 1;
  const QString ours = dir.filePath("ours/source.bin");
  const QString theirs = dir.filePath("cp.bin");
  double bestOurs = 0, bestCp = 0;
  const bool ok = BestOf(
      rounds,
      [&] {
        return RunItem(
            [&](TFileTransferItem& item) {
              item.Protocol = wpFile;
              item.URL = source;
              item.TargetDir = dir.filePath("ours");
            },
            false);
      },
      [&] { return RunProgram(QStringLiteral("cp"), {source, theirs}); },
      [&] {
        const bool same = FileHasBody(ours, size) && FileHasBody(theirs, size);
        QFile::remove(ours);
        QFile::remove(theirs);
        return same;
      },
      "cp", bestOurs, bestCp, static_cast<double>(sizeMiB));
  if (!ok) return 1;
  std::printf("file copy vs cp: %.3f\n", bestOurs / bestCp);
  return 0;
}

}  // namespace bench

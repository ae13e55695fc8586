#include "bench_files.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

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
// always meets a fuller page cache. `ours(round)` and `theirs(round)` write
// files of their own per round; `check(round)` verifies and removes the two
// results.
bool BestOf(int rounds, const std::function<Timed(int)>& ours, const std::function<Timed(int)>& theirs,
            const std::function<bool(int)>& check, const char* theirName, double& bestOurs, double& bestTheirs,
            double mib) {
  bestOurs = bestTheirs = 1e30;
  std::vector<double> oursAll, theirsAll;
  for (int round = 0; round < rounds; ++round) {
    Timed a, b;
    if (round % 2 == 0) {
      a = ours(round);
      b = theirs(round);
    } else {
      b = theirs(round);
      a = ours(round);
    }
    if (a.seconds < 0 || b.seconds < 0 || !check(round)) {
      std::printf("round %d: a transfer failed or its file differs (ours %.3f s, %s %.3f s)\n", round + 1, a.seconds,
                  theirName, b.seconds);
      return false;
    }
    std::printf("round %d: ours %.3f s (%.0f MiB/s), %s %.3f s (%.0f MiB/s)\n", round + 1, a.seconds, mib / a.seconds,
                theirName, b.seconds, mib / b.seconds);
    std::fflush(stdout);
    bestOurs = std::min(bestOurs, a.seconds);
    bestTheirs = std::min(bestTheirs, b.seconds);
    oursAll.push_back(a.seconds);
    theirsAll.push_back(b.seconds);
  }
  const auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
  };
  std::printf("best: ours %.3f s, %s %.3f s; median: ours %.3f s, %s %.3f s\n", bestOurs, theirName, bestTheirs,
              median(oursAll), theirName, median(theirsAll));
  return true;
}

bool CheckAndRemove(const QString& ours, const QString& theirs, std::int64_t size) {
  const bool same = FileHasBody(ours, size) && FileHasBody(theirs, size);
  QFile::remove(ours);
  QFile::remove(theirs);
  return same;
}

// Where the downloads land: memory when the system offers a RAM file
// system, so the figure is the transfer's and not the disk's write-back.
QString DownloadDirTemplate() {
  const QString shm = QStringLiteral("/dev/shm");
  return QFileInfo(shm).isDir() && QFileInfo(shm).isWritable() ? shm + QStringLiteral("/quavik-bench-XXXXXX")
                                                                : QString();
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
  QTemporaryDir root;
  const QString outTemplate = DownloadDirTemplate();
  QTemporaryDir out = outTemplate.isEmpty() ? QTemporaryDir() : QTemporaryDir(outTemplate);
  if (!WriteBody(root.filePath("big.bin"), size)) return 1;
  FtpServerProcess server(root.path());
  if (server.Port() <= 0) {
    std::printf("the FTP server did not start (/usr/bin/python3 with pyftpdlib)\n");
    return 1;
  }
  const QString url = QStringLiteral("ftp://user:secret@127.0.0.1:%1/big.bin").arg(server.Port());
  const auto ours = [&](int round) { return out.filePath(QStringLiteral("ours%1/big.bin").arg(round)); };
  const auto theirs = [&](int round) { return out.filePath(QStringLiteral("curl%1.bin").arg(round)); };
  double bestOurs = 0, bestCurl = 0;
  const bool ok = BestOf(
      rounds,
      [&](int round) {
        QDir().mkpath(out.filePath(QStringLiteral("ours%1").arg(round)));
        return RunItem(
            [&](TFileTransferItem& item) {
              item.Protocol = wpFtp;
              item.FTPHost = QStringLiteral("127.0.0.1");
              item.FTPPort = server.Port();
              item.FTPUserID = QStringLiteral("user");
              item.FTPPassword = QStringLiteral("secret");
              item.URL = QStringLiteral("big.bin");
              item.TargetDir = out.filePath(QStringLiteral("ours%1").arg(round));
            },
            true);
      },
      [&](int round) { return RunProgram(QStringLiteral("curl"), {"-s", "-o", theirs(round), url}); },
      [&](int round) { return CheckAndRemove(ours(round), theirs(round), size); },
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
  const auto ours = [&](int round) { return dir.filePath(QStringLiteral("ours%1/source.bin").arg(round)); };
  const auto theirs = [&](int round) { return dir.filePath(QStringLiteral("cp%1.bin").arg(round)); };
  double bestOurs = 0, bestCp = 0;
  const bool ok = BestOf(
      rounds,
      [&](int round) {
        return RunItem(
            [&](TFileTransferItem& item) {
              item.Protocol = wpFile;
              item.URL = source;
              item.TargetDir = dir.filePath(QStringLiteral("ours%1").arg(round));
            },
            false);
      },
      [&](int round) { return RunProgram(QStringLiteral("cp"), {source, theirs(round)}); },
      [&](int round) { return CheckAndRemove(ours(round), theirs(round), size); },
      "cp", bestOurs, bestCp, static_cast<double>(sizeMiB));
  if (!ok) return 1;
  std::printf("file copy vs cp: %.3f\n", bestOurs / bestCp);
  return 0;
}

}  // namespace bench

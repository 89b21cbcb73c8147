#pragma once

#include <QString>
#include <functional>

namespace tavlora {

// An update server given as "host" or "host:port".
struct FtpAddress {
    QString host;
    int port = 21;
};

// Reads "host" or "host:port"; false (and an explanation) for an empty text or a bad port.
bool ParseFtpAddress(const QString& text, FtpAddress* address, QString* error);

// A size for the user: "512 bayt", "1,5 KB", "3,2 MB".
QString TransferSizeText(qint64 bytes);

// The FTP client of the program, on libcurl: one passive, binary, IPv4 download
// at a time, no proxy, no resume. The transfer runs on a worker thread while the
// calling thread keeps its windows painted in a local event loop that leaves
// user input alone.
class FtpClient {
public:
    FtpClient();
    ~FtpClient();
    FtpClient(const FtpClient&) = delete;
    FtpClient& operator=(const FtpClient&) = delete;

    // Time-outs that keep a dead or stalled server from holding the program.
    int connectTimeoutSeconds = 15;
    int responseTimeoutSeconds = 30;
    int lowSpeedBytesPerSecond = 1;
    int lowSpeedSeconds = 30;

    // Called on the calling thread while the file arrives: bytes so far and the
    // file's size (0 while the server has not told it).
    std::function<void(qint64 received, qint64 total)> onProgress;

    // Gets folder/fileName from host ("host" or "host:port") into localPath. The file is written
    // under a temporary name beside localPath and renamed only when complete;
    // an existing localPath is never overwritten. False on any failure, with
    // the reason in LastError(); nothing is thrown.
    bool Get(const QString& host, const QString& user, const QString& password,
             const QString& folder, const QString& fileName, const QString& localPath);

    // Why the last Get failed: the client's and the server's words, one per line.
    const QString& LastError() const { return lastError_; }

private:
    QString lastError_;
};

// Downloads one file from an FTP server (host is "host" or "host:port").
// True when the file is complete at localPath.
bool FtpDosyaAl(FtpClient& client, const QString& fileName, const QString& localPath,
                const QString& host, const QString& folder, const QString& user,
                const QString& password);

}  // namespace tavlora

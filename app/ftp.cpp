/*
 * Downloads one file over FTP with libcurl. Get checks the address and the target, opens a
 * temporary .part file beside the target and fills a Transfer that a worker QThread runs through
 * curl_easy_perform. The callbacks WriteData, TransferInfo and ServerLines write into the file,
 * publish progress through atomics and keep the server's refusal line. Meanwhile the calling
 * thread runs a local event loop whose 100 ms timer reports progress. Once the worker has ended,
 * the result is checked for errors and size, and only a complete file is renamed to its real name.
 */
#include "app/ftp.h"

#include <curl/curl.h>

#include <QEventLoop>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <atomic>
#include <memory>

namespace tavlora {

// The text is split at the first colon only. "srv:2121" gives host "srv" and port 2121. "srv:x",
// "srv:0" and "srv:70000" fail the port checks. "a:b:c" leaves "b:c" as the port, which toInt
// rejects.
bool ParseFtpAddress(const QString& text, FtpAddress* address, QString* error) {
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        *error = QStringLiteral("FTP sunucusu ayarlanmamış (tavlora.ini, [Update] FtpHost).");
        return false;
    }
    FtpAddress a;
    a.host = t;
    const qsizetype colon = t.indexOf(QLatin1Char(':'));
    bool ok = true;
    if (colon >= 0) {
        a.host = t.left(colon);
        a.port = t.mid(colon + 1).toInt(&ok);
        ok = ok && a.port > 0 && a.port <= 65535;
    }
    // Only a name or an IPv4 address: anything else would change the URL's meaning.
    static const QRegularExpression kHost(
        QStringLiteral("^[A-Za-z0-9]([A-Za-z0-9.\\-]*[A-Za-z0-9])?$"));
    if (!ok || !kHost.match(a.host).hasMatch()) {
        *error = QStringLiteral("Geçersiz FTP sunucusu: \"%1\" (ad ya da ad:port olmalı).").arg(t);
        return false;
    }
    *address = a;
    return true;
}

QString TransferSizeText(qint64 bytes) {
    const QLocale tr(QLocale::Turkish, QLocale::Turkey);
    // Numbers use the Turkish locale: 5000000 bytes is 5000000 / 1048576 = 4.77, shown as "4,8
    // MB".
    if (bytes < 1024) return tr.toString(bytes) + QStringLiteral(" bayt");
    if (bytes < 1024 * 1024) return tr.toString(bytes / 1024.0, 'f', 1) + QStringLiteral(" KB");
    return tr.toString(bytes / (1024.0 * 1024.0), 'f', 1) + QStringLiteral(" MB");
}

namespace {

void InitCurl() {
    // Not thread-safe in libcurl: done once on the calling thread before any worker.
    static const bool done = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)done;
}

// One download, shared between the calling thread and the worker that runs it.
struct Transfer {
    QByteArray url;
    QByteArray user;
    QByteArray password;
    const FtpClient* client = nullptr;
    QFile* file = nullptr;

    // Written by TransferInfo on the worker and read by the timer on the calling thread, hence
    // atomic.
    std::atomic<qint64> received{0};
    std::atomic<qint64> total{0};
    // Set by the calling thread; TransferInfo then returns 1, which makes libcurl stop the
    // transfer with an error.
    std::atomic<bool> abort{false};
    // Set by Run on every path, a failed curl_easy_init included, so Get can tell a finished
    // worker from one cut off by the application quitting.
    std::atomic<bool> done{false};

    // Written by the worker, read after it has ended.
    CURLcode code = CURLE_OK;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    QString writeError;
    QByteArray serverReply;  // the last refusal (4xx/5xx) the server sent
    // Stays -1 when libcurl does not know the size, and Get's size check then rejects only zero
    // bytes.
    curl_off_t contentLength = -1;

    void Run();
};

// Returning fewer bytes than were passed, here 0, makes libcurl abort with a write error;
// writeError lets Get report the file's own reason first.
size_t WriteData(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const qint64 bytes = static_cast<qint64>(size * count);
    if (t->file->write(data, bytes) != bytes) {
        t->writeError = t->file->errorString();
        return 0;
    }
    return static_cast<size_t>(bytes);
}

// dlTotal is 0 until the server has told the size; the two upload counters are ignored.
int TransferInfo(void* user, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    t->total = dlTotal;
    t->received = dlNow;
    return t->abort ? 1 : 0;
}

// Sees every protocol line. Only incoming lines that start with 4 or 5 are kept, each replacing
// the one before, so serverReply ends with the last refusal. libcurl's debug callback must return
// 0.
int ServerLines(CURL*, curl_infotype type, char* data, size_t size, void* user) {
    if (type != CURLINFO_HEADER_IN) return 0;
    const QByteArray line = QByteArray(data, static_cast<qsizetype>(size)).trimmed();
    if (line.size() >= 3 && (line[0] == '4' || line[0] == '5'))
        static_cast<Transfer*>(user)->serverReply = line;
    return 0;
}

void Transfer::Run() {
    CURL* curl = curl_easy_init();
    if (!curl) {
        code = CURLE_FAILED_INIT;
        done = true;
        return;
    }
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
    curl_easy_setopt(curl, CURLOPT_PROXY,
                     "");  // never through a proxy, whatever the environment says
    curl_easy_setopt(curl, CURLOPT_IPRESOLVE, static_cast<long>(CURL_IPRESOLVE_V4));
    curl_easy_setopt(curl, CURLOPT_FTP_USE_EPSV, 0L);  // plain PASV
    curl_easy_setopt(curl, CURLOPT_TRANSFERTEXT, 0L);  // binary (TYPE I)
    // One CWD per path part, matching FtpUrl, which encodes each folder part separately.
    curl_easy_setopt(curl, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_MULTICWD));
    // Keeps libcurl from using signals for its time-outs, which a worker thread needs.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT,
                     static_cast<long>(client->connectTimeoutSeconds));
    curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT,
                     static_cast<long>(client->responseTimeoutSeconds));
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT,
                     static_cast<long>(client->lowSpeedBytesPerSecond));
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, static_cast<long>(client->lowSpeedSeconds));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteData);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, this);
    // Progress callbacks are off by default; 0 turns them on so TransferInfo can report and abort.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, TransferInfo);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    // The server's own words for a refusal arrive only through the debug channel.
    curl_easy_setopt(curl, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(curl, CURLOPT_DEBUGFUNCTION, ServerLines);
    curl_easy_setopt(curl, CURLOPT_DEBUGDATA, this);
    code = curl_easy_perform(curl);
    // Read before curl_easy_cleanup, which frees the handle that holds it.
    curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &contentLength);
    curl_easy_cleanup(curl);
    done = true;
}

QByteArray FtpUrl(const FtpAddress& server, const QString& folder, const QString& fileName) {
    QByteArray url = "ftp://" + server.host.toUtf8() + ':' + QByteArray::number(server.port) + '/';
    // A leading slash makes the folder absolute, as a change of directory would.
    if (folder.startsWith(QLatin1Char('/'))) url += "%2F";
    for (const QString& part : folder.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        url += QUrl::toPercentEncoding(part) + '/';
    return url + QUrl::toPercentEncoding(fileName);
}

}  // namespace

FtpClient::FtpClient() = default;
FtpClient::~FtpClient() = default;

bool FtpClient::Get(const QString& host, const QString& user, const QString& password,
                    const QString& folder, const QString& fileName, const QString& localPath) {
    lastError_.clear();
    FtpAddress server;
    if (!ParseFtpAddress(host, &server, &lastError_)) return false;
    const QFileInfo target(localPath);
    // isSymLink also catches a dangling link, for which exists() is false.
    if (target.exists() || target.isSymLink()) {
        lastError_ = QStringLiteral("Dosya zaten var, üzerine yazılmaz: %1").arg(localPath);
        return false;
    }
    // The file grows under a temporary name; only a complete one takes the real name.
    QTemporaryFile part(localPath + QStringLiteral(".XXXXXX.part"));
    if (!part.open()) {
        lastError_ = QStringLiteral("Dosya yazılamıyor: %1 (%2)")
                         .arg(part.fileTemplate(), part.errorString());
        return false;
    }

    InitCurl();
    Transfer t;
    t.url = FtpUrl(server, folder, fileName);
    t.user = user.toUtf8();
    t.password = password.toUtf8();
    t.client = this;
    t.file = &part;
    // Reads only the atomics, so it can run from the timer while the worker works and once more
    // afterwards.
    const auto report = [this, &t] {
        if (onProgress) onProgress(t.received, t.total);
    };

    // The worker holds t by reference; t outlives it because worker->wait() runs before Get
    // returns.
    std::unique_ptr<QThread> worker(QThread::create([&t] { t.Run(); }));
    QEventLoop loop;
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    QTimer tick;
    tick.setInterval(100);
    QObject::connect(&tick, &QTimer::timeout, report);
    worker->start();
    tick.start();
    // ExcludeUserInputEvents keeps clicks and keys queued while the windows still repaint and the
    // timer still ticks.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    tick.stop();
    // The loop also ends when the application quits: stop the transfer then.
    if (!t.done) t.abort = true;
    // Waiting first makes every non-atomic Transfer field final before it is read.
    worker->wait();
    // One last call, so onProgress sees the final counts.
    report();

    // For people: the path as given, not in its URL form.
    const QString address =
        QStringLiteral("ftp://%1:%2/%3")
            .arg(server.host)
            .arg(server.port)
            .arg((folder.split(QLatin1Char('/'), Qt::SkipEmptyParts) << fileName)
                     .join(QLatin1Char('/')));
    // The first line is chosen in this order: the local write error, then the abort, then
    // libcurl's error buffer, and finally the generic text for the code.
    if (t.code != CURLE_OK) {
        QStringList lines;
        if (!t.writeError.isEmpty())
            lines << QStringLiteral("Dosya yazılamadı: %1").arg(t.writeError);
        else if (t.abort)
            lines << QStringLiteral("İndirme yarıda kesildi.");
        else
            lines << (t.errorBuffer[0] ? QString::fromUtf8(t.errorBuffer)
                                       : QString::fromUtf8(curl_easy_strerror(t.code)));
        if (!t.serverReply.isEmpty())
            lines << QStringLiteral("Sunucunun yanıtı: %1").arg(QString::fromUtf8(t.serverReply));
        lines << QStringLiteral("Adres: %1").arg(address);
        lastError_ = lines.join(QLatin1Char('\n'));
        return false;
    }
    const qint64 received = t.received;
    // Zero bytes count as incomplete even if the server announced zero. 900 received against a
    // contentLength of 1000 fails; with contentLength -1 any nonzero count passes.
    if (received == 0 || (t.contentLength >= 0 && received != t.contentLength)) {
        lastError_ = QStringLiteral("Dosya eksik geldi: %1 / %2\nAdres: %3")
                         .arg(received)
                         .arg(t.contentLength)
                         .arg(address);
        return false;
    }
    // Owner read-write, group and others read-only, in place of the temporary file's owner-only
    // permissions.
    part.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                        QFileDevice::ReadOther);
    // Flushing before close lets a write error on buffered data still be reported.
    if (!part.flush()) {
        lastError_ = QStringLiteral("Dosya yazılamadı: %1").arg(part.errorString());
        return false;
    }
    part.close();
    // rename never replaces an existing file, even one that appeared meanwhile.
    if (!part.rename(localPath)) {
        lastError_ =
            QStringLiteral("Dosya yerine konamadı: %1 (%2)").arg(localPath, part.errorString());
        return false;
    }
    // Without this, the QTemporaryFile destructor would delete the file under its new name.
    part.setAutoRemove(false);  // it is the real file now
    return true;
}

// The argument order differs from Get: fileName and localPath come first, host and folder after
// them.
bool FtpDosyaAl(FtpClient& client, const QString& fileName, const QString& localPath,
                const QString& host, const QString& folder, const QString& user,
                const QString& password) {
    return client.Get(host, user, password, folder, fileName, localPath);
}

}  // namespace tavlora

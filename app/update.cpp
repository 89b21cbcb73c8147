/*
 * Checks the program's version against the active release row in the database. When they differ
 * and the user agrees, it writes the hand-over INI, downloads the updater over FTP into the update
 * folder, starts it detached and asks the host to terminate. The folder, server and starter come
 * from ProgramUpdateSetup, unless a test has installed its own through SetUpdateSetup; that
 * override is held in a function-local static. After the user agrees, each failure shows an error
 * and returns Continue, so the old version keeps running. Only a refusal or a successful start
 * returns Terminate.
 */
#include "app/update.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProgressDialog>

#include "app/ftp.h"
#include "app/runtime.h"
#include "data/config.h"
#include "data/frmdata.h"
#include "data/inifile.h"
#include "data/oturum.h"
#include "ui/dialogs.h"

namespace tavlora {

namespace {

// Download settings of the update server; only its address is configured.
const QString kFtpUser = QStringLiteral("dovra_upgrade");
const QString kFtpPassword = QStringLiteral("Wn5rJx8!Gp2vQy+Hc");
const QString kFtpFolder = QStringLiteral("/DovraUpgrade/");
const QString kProgramFile = QStringLiteral("Tavlora.exe");
const QString kIniSection = QStringLiteral("updateversiyon");

// The test override is a function-local static, created on first use. While it is empty,
// VersiyonKontrol falls back to ProgramUpdateSetup.
std::optional<UpdateSetup>& Override() {
    static std::optional<UpdateSetup> setup;
    return setup;
}

// Every host callback is optional. An empty std::function is skipped rather than called, because
// calling it would throw std::bad_function_call.
void Call(const std::function<void(const QString&)>& f, const QString& text) {
    if (f) f(text);
}

// An INI value is one line: a release note with line breaks must not become
// keys or sections of its own.
QString OneLine(QString value) {
    // "\r\n" is replaced before the single characters, so a Windows line break becomes one space
    // and not two; e.g. "a\r\nb" gives "a b".
    value.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    value.replace(QLatin1Char('\n'), QLatin1Char(' '));
    value.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return value;
}

// Outside Windows the execute bits are OR-ed into the file's existing permissions so that
// startDetached can run it. On Windows nothing is changed and the path is only marked unused.
void MakeExecutable(const QString& path) {
#ifndef Q_OS_WIN
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner |
                                    QFileDevice::ExeUser | QFileDevice::ExeGroup |
                                    QFileDevice::ExeOther);
#else
    Q_UNUSED(path);
#endif
}

QString ProgressText(qint64 received, qint64 total) {
    // When the total is unknown (zero or less) only the received size is shown, as on the first
    // label set before any data arrives.
    QString text = kUpdaterFile + QStringLiteral(" indiriliyor...\n") + TransferSizeText(received);
    if (total > 0) text += QStringLiteral(" / ") + TransferSizeText(total);
    return text;
}

// Gets the updater into localPath while a small window shows how much has arrived.
bool DownloadUpdater(QWidget* parent, const QString& host, const QString& localPath,
                     QString* error) {
    // A cancel-less dialog with range 0..0 shows a busy indicator until a size is known. Minimum
    // duration 0 shows it at once. With autoClose and autoReset off, reaching the maximum neither
    // hides nor resets it.
    QProgressDialog progress(parent);
    progress.setObjectName(QStringLiteral("DlgVersiyonIndir"));
    progress.setWindowTitle(QStringLiteral("Versiyon İndiriliyor"));
    progress.setCancelButton(nullptr);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.setMinimumDuration(0);
    progress.setRange(0, 0);
    progress.setLabelText(ProgressText(0, 0));
    progress.show();

    FtpClient IdFTP;
    // Once a total is known the bar switches to a 0..1000 scale. The received count is clamped to
    // the total and scaled in qint64 before the int cast; e.g. 250 of 1000 bytes gives 250.
    IdFTP.onProgress = [&progress](qint64 received, qint64 total) {
        if (total > 0) {
            progress.setRange(0, 1000);
            progress.setValue(static_cast<int>(qMin(received, total) * 1000 / total));
        }
        progress.setLabelText(ProgressText(received, total));
    };
    const bool ok =
        FtpDosyaAl(IdFTP, kUpdaterFile, localPath, host, kFtpFolder, kFtpUser, kFtpPassword);
    *error = IdFTP.LastError();
    return ok;
}

}  // namespace

// Pairs the update folder and the configured host with StartDetached as the starter.
UpdateSetup ProgramUpdateSetup() {
    return {GuncellemeKlasoru(), AppSettings::Load().updateHost, StartDetached};
}

// The old override is moved out before the new one is stored, so a test can hand it back later;
// std::nullopt reverts to ProgramUpdateSetup.
std::optional<UpdateSetup> SetUpdateSetup(std::optional<UpdateSetup> setup) {
    std::optional<UpdateSetup> previous = std::move(Override());
    Override() = std::move(setup);
    return previous;
}

bool StartDetached(const QString& path, QString* error) {
    // Only the program is set, so the updater starts with no arguments. Because the child is
    // detached, the QProcess object can be destroyed when the function returns.
    QProcess process;
    process.setProgram(path);
    if (process.startDetached()) return true;
    *error = process.errorString();
    return false;
}

// The patterns match the INI, the updater and partial downloads named after the updater with a
// ".*.part" suffix. Hidden and system files are included, and full paths are returned. A missing
// folder gives an empty list.
QStringList UpdateLeftovers(const QString& folder) {
    const QDir dir(folder);
    QStringList files;
    for (const QString& name :
         dir.entryList({kUpdateIniFile, kUpdaterFile, kUpdaterFile + QStringLiteral(".*.part")},
                       QDir::Files | QDir::Hidden | QDir::System))
        files << dir.filePath(name);
    return files;
}

VersionCheckOutcome VersiyonKontrol(const VersionCheckHost& host) {
    // The shared UniSQL query is closed and cleared first so that no earlier statement or result
    // remains.
    Query& q = Data()->UniSQL;
    q.Close();
    q.Clear();
    q.Add(QStringLiteral(" SELECT * FROM DOVRA_MODUL_VERSIYON "));
    q.Add(QStringLiteral("   WHERE T_MODUL = 7 "));
    q.Add(QStringLiteral("     AND T_AKTIF = 1 "));
    q.Open();
    const QString release = q.FieldByName(QStringLiteral("T_VERSIYON")).AsString();
    const QString releaseSize = q.FieldByName(QStringLiteral("T_VERSIYON_BOYUT")).AsString();
    const QString releaseNote = q.FieldByName(QStringLiteral("T_VERSIYON_NOT")).AsString();

    Call(host.writeMessage, QStringLiteral("- Versiyon Kontrol Ediliyor."));
    // This is exact string equality, so any textual difference (e.g. "1.0" against "1.00") counts
    // as a new version.
    if (kProgramVersion == release) return VersionCheckOutcome::Continue;

    // Used both on refusal and after a successful hand-over: it calls terminate when the host set
    // one, then reports Terminate.
    const auto end = [&host] {
        if (host.terminate) host.terminate();
        return VersionCheckOutcome::Terminate;
    };
    if (!AskYesNo(host.parent, QStringLiteral("Versiyon İndirmeden İşleme Devam Edilemez!"),
                  QStringLiteral(" Veriyon Farkı Vardır. Yeni veriyon indirilsin mi? ")))
        return end();

    Call(host.writeMessage, QStringLiteral("- Yeni Versiyon İndiriliyor."));
    Oturum.UyariSuresi = 5;
    Call(host.setMainWarning, QStringLiteral("Versiyon indiriliyor. Ekranı Kapatmayınız!"));

    // A test override takes precedence over the program's own folder, server and starter.
    const UpdateSetup setup = Override() ? *Override() : ProgramUpdateSetup();
    // The folder carries its trailing separator, so plain concatenation forms the path.
    const QString localPath = setup.folder + kUpdaterFile;
    IniFile ini(setup.folder + kUpdateIniFile);
    // The updater's instructions are the old and new versions, size, note and program file. Values
    // from the database are flattened by OneLine so that they stay single INI lines.
    ini.WriteString(kIniSection, QStringLiteral("oldupdate"), kProgramVersion);
    ini.WriteString(kIniSection, QStringLiteral("newupdate"), OneLine(release));
    ini.WriteString(kIniSection, QStringLiteral("versiyonsize"), OneLine(releaseSize));
    ini.WriteString(kIniSection, QStringLiteral("versiyonnot"), OneLine(releaseNote));
    ini.WriteString(kIniSection, QStringLiteral("uygulama"), kProgramFile);

    // Any failure leaves the user on the old version, able to work: the updater
    // would find no instructions without update.ini, so it is not fetched then.
    QString error;
    // The INI is saved before anything is fetched, so a failed save skips the download entirely.
    bool ok = ini.Save();
    if (!ok)
        error = QStringLiteral("%1 yazılamadı.").arg(ini.Path());
    else
        ok = DownloadUpdater(host.parent, setup.ftpHost, localPath, &error);
    if (!ok) {
        ShowError(host.parent, QStringLiteral("Hata"),
                  QStringLiteral("Dosya Alınamadı\n(") + kUpdaterFile + QStringLiteral(")"), error);
        return VersionCheckOutcome::Continue;
    }

    MakeExecutable(localPath);
    // A setup whose starter is empty falls back to StartDetached.
    const auto start = setup.startUpdater ? setup.startUpdater : StartDetached;
    if (!start(localPath, &error)) {
        ShowError(host.parent, QStringLiteral("Hata"),
                  QStringLiteral("Güncelleme programı başlatılamadı.\n(") + kUpdaterFile +
                      QStringLiteral(")"),
                  error);
        return VersionCheckOutcome::Continue;
    }
    // The program terminates only after the updater has actually started.
    return end();
}

}  // namespace tavlora

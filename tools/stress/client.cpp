// One client of the suite: the program's own windows on the offscreen
// platform, signed in as its own user, saving in a loop like a user would.
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <QToolButton>
#include <algorithm>
#include <functional>
#include <memory>
#include <random>

#include "app/runtime.h"
#include "app/uanaform.h"
#include "data/config.h"
#include "data/frmdata.h"
#include "data/gerekli.h"
#include "data/oturum.h"
#include "forms/ualissatisislemleri.h"
#include "forms/ufirmaislemleri.h"
#include "forms/uodemeislemleri.h"
#include "forms/ustokkarti.h"
#include "stress.h"
#include "ui/dateedit.h"
#include "ui/dialogs.h"
#include "ui/picklist.h"

namespace tavlora::stress {

namespace {

// Judge journals a save as UNSURE, rather than FAIL, when the label or any box of that save
// contains this text.
const QString kUnsure = QStringLiteral("Sunucu bağlantısı koptu");

// Returns the value following the flag, or fallback when the flag is absent or last: {"--saves",
// "10"} gives "10", while {"--saves"} gives the fallback.
QString Arg(const QStringList& args, const QString& name, const QString& fallback = {}) {
    const int i = args.indexOf(name);
    return i >= 0 && i + 1 < args.size() ? args[i + 1] : fallback;
}

// Runs a handler the way a click does: as an event, so an error it does not
// catch reaches the general error report and the user sees that box.
void AsEvent(QObject* context, std::function<void()> handler) {
    // The handler is queued, then delivered at once by sendPostedEvents, so it has run before
    // AsEvent returns. That lets callers capture locals by reference and read the window's label
    // right after.
    QMetaObject::invokeMethod(context, std::move(handler), Qt::QueuedConnection);
    QCoreApplication::sendPostedEvents();
    // Then handles the events the handler itself posted.
    QCoreApplication::processEvents();
}

class Client {
public:
    // Every message box the program raises lands here instead. Its text is kept for Judge and
    // journalled as a MSG entry keyed by its title. A box offering Yes is answered Yes so
    // confirmations go ahead, and any other box is answered Ok.
    Client(int number, QFile* journal) : number_(number), out_(journal) {
        SetMessageHandler([this](const MessageRequest& r) {
            boxes_ << r.text;
            Write({number_, QStringLiteral("box"), QStringLiteral("MSG"), r.title, r.text});
            return (r.buttons & QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
        });
    }

    // Each line is flushed at once, because the suite counts journal lines while clients run to
    // time its kills, and a killed client keeps what it had written.
    void Write(const JournalEntry& e) {
        out_ << JournalLine(e) << '\n';
        out_.flush();
    }

    template <typename Window>
    std::unique_ptr<Window> Open(const QString& code) {
        Oturum.AktifForm = code;
        std::unique_ptr<Window> w;
        // The window is built inside an event so a constructor error reaches the error report. In
        // that case w stays null, and the caller journals the save from the boxes alone.
        AsEvent(qApp, [&] { w = std::make_unique<Window>(); });
        if (w) {
            w->show();
            QCoreApplication::processEvents();
        }
        return w;
    }

    // What the user was told about one save.
    void Judge(const QString& op, const QString& key, TWorkWindow* w, const QString& expected) {
        // The entry starts as OK and stays so only when the window opened, its label shows exactly
        // the expected text, and the session's warning kind is 0.
        JournalEntry e{number_, op, QStringLiteral("OK"), key, QString()};
        const QString said = w ? w->LblUyari->text() : QString();
        if (w && said == expected && Oturum.UyariTuru == 0) {
        } else if (said.contains(kUnsure) ||
                   std::any_of(boxes_.begin(), boxes_.end(),
                               [](const QString& b) { return b.contains(kUnsure); })) {
            e.status = QStringLiteral("UNSURE");
        } else {
            e.status = QStringLiteral("FAIL");
            // The reported text is the label, else the first box, else a fixed text for a window
            // that never opened.
            e.text = !said.isEmpty() ? said : boxes_.value(0, QStringLiteral("pencere açılamadı"));
        }
        Write(e);
        // A user whose save failed looks at the message before trying again;
        // a client must not burn its saves while the server restarts.
        pause_ = e.status == QLatin1String("OK") ? 0 : std::clamp(pause_ * 2, 250, 2000);
        // Failures in a row wait 250, 500, 1000, 2000 and then 2000 ms; one OK resets the wait to
        // 0.
        QThread::msleep(unsigned(pause_));
    }

    void NewCompany(int n) {
        // Clears boxes from an earlier save so they are not judged with this one.
        boxes_.clear();
        // Client 3 in round 7 saves "Firma 3-7 Ltd. Şti."; this name is the key Check looks up in
        // the company table.
        const QString name = QStringLiteral("Firma %1-%2 Ltd. Şti.").arg(number_).arg(n);
        auto w = Open<FrmFirmaIslemleri>(QStringLiteral("FrmFirmaIslemleri"));
        if (w) {
            // Cleared so an earlier text cannot pass for this save's answer.
            w->LblUyari->clear();
            w->E_Adi->setText(name);
            w->E_Il->setText(QStringLiteral("İzmir"));
            // Client 3 in round 7 gives "(503) 7", with the client number padded to two digits.
            w->E_Tel->setText(
                QStringLiteral("(5%1) %2").arg(number_, 2, 10, QLatin1Char('0')).arg(n));
            AsEvent(w.get(), [&] { w->BtnKaydetClick(); });
        }
        Judge(QStringLiteral("firma"), name, w.get(),
              name + QStringLiteral(" Firma Bilgisi Kaydedildi."));
    }

    void NewProduct(int n) {
        boxes_.clear();
        const QString name = QStringLiteral("Ürün %1-%2 çiğ fındık").arg(number_).arg(n);
        auto w = Open<FrmStokKarti>(QStringLiteral("FrmStokKarti"));
        if (w) {
            w->LblUyari->clear();
            w->E_Adi->setText(name);
            // The first entry of each list is taken when the list is filled; an empty list is left
            // as it is.
            if (w->ComboBirim->count()) w->ComboBirim->setCurrentIndex(0);
            if (w->ComboKdvOran->count()) w->ComboKdvOran->setCurrentIndex(0);
            AsEvent(w.get(), [&] { w->BtnKaydetClick(); });
        }
        Judge(QStringLiteral("urun"), name, w.get(),
              name + QStringLiteral(" Ürün Bilgisi Kaydedildi."));
    }

    // An invoice of a few lines to a company, its number typed or generated;
    // the note carries the key the check looks for.
    void NewInvoice(int n, std::mt19937& rng) {
        boxes_.clear();
        const QString key = QStringLiteral("fatura %1-%2").arg(number_).arg(n);
        auto w = Open<FrmAlisSatisIslemleri>(QStringLiteral("FrmAlisSatisIslemleri"));
        // A window that failed to open is journalled now; with no label, Judge decides UNSURE or
        // FAIL from the boxes alone.
        if (!w) return Judge(QStringLiteral("fatura"), key, nullptr, QString());
        // Without a company or a product there is nothing to invoice, so the round ends with no
        // journal entry.
        if (w->ComboFirma->count() == 0 || w->ComboUrun->count() == 0) return;
        // A choice runs the window's lookups: as an event, like the user's click.
        auto pick = [&](QComboBox* combo) {
            // Picks a row from 0 to count − 1.
            const int row = int(rng() % unsigned(combo->count()));
            AsEvent(w.get(), [&] { combo->setCurrentIndex(row); });
        };
        pick(w->ComboIslemTuru);
        // Half the invoices get their number from the window's button, the other half a typed
        // "S<client>-<round>".
        if (rng() % 2)
            AsEvent(w.get(), [&] { w->sButton1Click(); });
        else
            w->E_FaturaNo->setText(QStringLiteral("S%1-%2").arg(number_).arg(n));
        w->DateFaturaTarihi->setText(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
        pick(w->ComboFirma);
        w->E_Not->setText(key);
        // Each invoice gets one to three lines.
        const int lines = 1 + int(rng() % 3);
        for (int i = 0; i < lines; ++i) {
            pick(w->ComboUrun);
            w->E_Miktar->setText(QString::number(1 + rng() % 5));
            // Prices use a decimal comma with two-digit cents, so 37 and 5 give "37,05".
            w->E_BirimFiyat->setText(QStringLiteral("%1,%2")
                                         .arg(1 + rng() % 90)
                                         .arg(rng() % 100, 2, 10, QLatin1Char('0')));
            AsEvent(w.get(), [&] { w->BtnEkleClick(); });
        }
        w->LblUyari->clear();
        AsEvent(w.get(), [&] { w->BtnKaydetClick(); });
        // The success text carries the invoice number, so it cannot be known beforehand. A label
        // ending in the success suffix is taken as expected; any other label is compared with "-"
        // instead.
        const QString said = w->LblUyari->text();
        Judge(QStringLiteral("fatura"), key, w.get(),
              said.endsWith(QStringLiteral(" Nolu Fatura Sisteme Kaydedildi."))
                  ? said
                  : QStringLiteral("-"));
    }

    // A payment to a supplier or a collection; the note carries the key.
    void NewPayment(int n, std::mt19937& rng) {
        boxes_.clear();
        const QString key = QStringLiteral("odeme %1-%2").arg(number_).arg(n);
        auto w = Open<FrmOdemeIslemleri>(QStringLiteral("FrmOdemeIslemleri"));
        if (!w) return Judge(QStringLiteral("odeme"), key, nullptr, QString());
        // Without a company list there is no payment to make, so the round ends with no journal
        // entry.
        if (w->ComboFirma->count() == 0) return;
        auto pick = [&](QComboBox* combo) {
            const int row = int(rng() % unsigned(combo->count()));
            AsEvent(w.get(), [&] { combo->setCurrentIndex(row); });
        };
        pick(w->ComboFirma);
        pick(w->ComboIslemTuru);
        pick(w->ComboOdemeTuru);
        w->DateOdemeTar->setText(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
        w->E_Not->setText(key);
        w->Ev_Seri->setText(QStringLiteral("A-%1").arg(n));
        // The amount runs from 1 to 900 with two-digit cents, written with a decimal comma.
        w->E_Fiyat->setText(
            QStringLiteral("%1,%2").arg(1 + rng() % 900).arg(rng() % 100, 2, 10, QLatin1Char('0')));
        w->LblUyari->clear();
        AsEvent(w.get(), [&] { w->BtnKaydetClick(); });
        Judge(QStringLiteral("odeme"), key, w.get(), QStringLiteral("Ödeme Sisteme Kaydedildi."));
    }

    // Opening the invoice window discards the user's unsaved lines.
    void DiscardPendingLines() {
        // The window is destroyed at once, since the returned pointer is dropped; only its opening
        // is needed.
        Open<FrmAlisSatisIslemleri>(QStringLiteral("FrmAlisSatisIslemleri"));
    }

    // Turns a company passive or active again from the list's popup.
    void ToggleCompany(std::mt19937& rng) {
        boxes_.clear();
        auto w = Open<FrmFirmaIslemleri>(QStringLiteral("FrmFirmaIslemleri"));
        if (!w) return Judge(QStringLiteral("durum"), QString(), nullptr, QString());
        auto* model = w->Grid()->model();
        // An empty company list ends the round with no journal entry.
        if (!model || model->rowCount() == 0) return;
        const int row = int(rng() % unsigned(model->rowCount()));
        // Selects column 1 of a random row before the popup is prepared for it.
        w->Grid()->setCurrentIndex(model->index(row, 1));
        w->LblUyari->clear();
        // PopupHazirla runs first so that P_PasifEt is enabled or not for the selection, and
        // whichever action applies runs in the same event.
        AsEvent(w.get(), [&] {
            w->PopupHazirla();
            if (w->P_PasifEt->isEnabled())
                w->P_PasifEtClick();
            else
                w->P_AktifEtClick();
        });
        const QString said = w->LblUyari->text();
        // The key is empty, so Check counts this entry's status but looks nothing up.
        Judge(QStringLiteral("durum"), QString(), w.get(),
              said.endsWith(QStringLiteral(" Edildi.")) ? said : QStringLiteral("-"));
    }

private:
    int number_;
    QTextStream out_;
    // Holds the texts of the boxes raised since the current save began.
    QStringList boxes_;
    int pause_ = 0;  // after failures, a user waits longer each time
};

}  // namespace

// Exits with 2 when the journal cannot be opened, 3 when the sign-in fails, and 0 after all rounds
// and the end line.
int RunClient(const QStringList& args) {
    const int number = Arg(args, QStringLiteral("--client")).toInt();
    const int saves = Arg(args, QStringLiteral("--saves"), QStringLiteral("10")).toInt();
    QFile journal(Arg(args, QStringLiteral("--journal")));
    if (!journal.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) return 2;

    // Each client keeps its settings in its own temporary folder, which is removed when RunClient
    // returns.
    QTemporaryDir settings;
    SetAyarKlasoru(settings.path());
    // Installs a no-op wait handler and an internet probe that always succeeds.
    SetWaitHandler([](int) {});
    SetInternetProbe([] { return true; });
    DbTarget target;
    // The suite passes either a socket or a host list, and the other stays empty.
    target.socket = Arg(args, QStringLiteral("--socket"));
    target.host = Arg(args, QStringLiteral("--hosts"));
    target.database = Arg(args, QStringLiteral("--database"));
    FrmData::SetTarget(target);

    Client client(number, &journal);
    FrmAnaForm form;
    FrmData data;
    form.show();
    form.ELoginMailAdresi->setText(Arg(args, QStringLiteral("--mail")));
    form.ELoginSifre->setText(Arg(args, QStringLiteral("--password")));
    AsEvent(&form, [&] { form.BtnLoginGirisClick(); });
    // An account id of 0 or less means the sign-in failed, and the login memo's text is journalled
    // as the reason.
    if (Oturum.HesapID <= 0) {
        client.Write({number, QStringLiteral("giris"), QStringLiteral("FAIL"), QString(),
                      form.MemoLogin->toPlainText()});
        return 3;
    }

    // Uses a fixed seed per client: client 2 starts from 2 × 7919 + 17 = 15855, so different
    // clients make different choices.
    std::mt19937 rng(unsigned(number) * 7919u + 17u);
    for (int n = 1; n <= saves; ++n) {
        // Out of 20: 0–4 a company, 5–9 a product, 10–11 a status toggle, 12–16 an invoice, 17–19
        // a payment.
        const unsigned dice = rng() % 20;
        if (dice < 5)
            client.NewCompany(n);
        else if (dice < 10)
            client.NewProduct(n);
        else if (dice < 12)
            client.ToggleCompany(rng);
        else if (dice < 17)
            client.NewInvoice(n, rng);
        else
            client.NewPayment(n, rng);
    }
    // Discards lines left pending before writing the end line, which is what marks the client
    // finished for the suite and for Check.
    client.DiscardPendingLines();
    client.Write({number, QStringLiteral("son"), QStringLiteral("END"), QString(), QString()});
    return 0;
}

}  // namespace tavlora::stress

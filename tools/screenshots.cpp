// Takes the README's pictures: the sign-in panel and the work panel of the
// main window, signed in as the demo user on a throwaway local server, and the
// companies and products windows with a few rows typed in through them.
// Usage: tavlora-screenshots OUTPUT_FOLDER
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

#include "app/application.h"
#include "app/runtime.h"
#include "app/uanaform.h"
#include "data/frmdata.h"
#include "data/localserver.h"
#include "data/oturum.h"
#include "forms/ualissatisislemleri.h"
#include "forms/ufirmaislemleri.h"
#include "forms/ustokkarti.h"
#include "ui/dateedit.h"
#include "ui/picklist.h"
#include "ui/skin.h"
#include "ui/workwindow.h"

using namespace tavlora;

namespace {

// Runs a local event loop for ms milliseconds so that layout, painting and timers catch up before
// a grab.
void Settle(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

bool Save(QWidget& window, const QString& path) {
    // grab renders the widget into a pixmap, and the outcome is printed with the native path:
    // "saved" to stdout or "cannot write" to stderr.
    const bool ok = window.grab().save(path, "PNG");
    std::fprintf(ok ? stdout : stderr, "%s %s\n", ok ? "saved" : "cannot write",
                 qPrintable(QDir::toNativeSeparators(path)));
    return ok;
}

// Both windows are filled through their own fields and save handlers, as a user would fill them.
bool MasterData(const QString& out) {
    // As the menu opens them: the window's code active and its help texts loaded.
    Oturum.AktifForm = QStringLiteral("FrmFirmaIslemleri");
    FormAciklamaYukle();
    {
        // The companies window is scoped to this block, so it is destroyed before the products
        // window is built.
        FrmFirmaIslemleri companies;
        const char* rows[][4] = {{"Anadolu Gıda Ltd. Şti.", "Ayşe Kaya", "3122345678", "Çankaya / Ankara"},
                                 {"Ege Zeytin A.Ş.", "Mehmet Demir", "2324445566", "Bornova / İzmir"},
                                 {"Karadeniz Fındık", "Fatma Şahin", "4621112233", "Ortahisar / Trabzon"},
                                 {"O'Brien İthalat", "Sean O'Brien", "2129876543", "Beyoğlu / İstanbul"}};
        for (const auto& r : rows) {
            companies.E_Adi->setText(QString::fromUtf8(r[0]));
            companies.E_Yetkili->setText(QString::fromUtf8(r[1]));
            companies.E_Tel->setText(QString::fromUtf8(r[2]));
            companies.E_Adres->setText(QString::fromUtf8(r[3]));
            companies.BtnKaydetClick();
        }
        // One company passive, listed beside the active ones.
        companies.CheckAktifleriGoster->setChecked(false);
        companies.Grid()->selectRow(2);
        companies.P_PasifEtClick();
        companies.show();
        companies.activateWindow();
        Settle(300);
        companies.SatirTikla(1);
        Settle(300);
        // A failed save stops here, so the products picture is not taken.
        if (!Save(companies, out + QStringLiteral("/companies.png"))) return false;
    }
    Oturum.AktifForm = QStringLiteral("FrmStokKarti");
    FormAciklamaYukle();
    FrmStokKarti products;
    const char* rows[][3] = {{"Zeytinyağı 1 L", "Litre", "10"}, {"Fındık İç 500 g", "Paket", "1"},
                             {"Çay 1 Kg", "Kg", "20"}};
    for (const auto& r : rows) {
        products.E_Adi->setText(QString::fromUtf8(r[0]));
        products.ComboBirim->setCurrentText(QString::fromUtf8(r[1]));
        products.ComboKdvOran->setCurrentText(QString::fromUtf8(r[2]));
        products.BtnKaydetClick();
    }
    products.show();
    products.activateWindow();
    // The form's activation handler is called explicitly after showing the window.
    products.FormActivate();
    Settle(300);
    return Save(products, out + QStringLiteral("/products.png"));
}

// A sale invoice being entered: header filled, three pending lines listed.
bool Invoice(const QString& out) {
    Oturum.AktifForm = QStringLiteral("FrmAlisSatisIslemleri");
    FormAciklamaYukle();
    FrmAlisSatisIslemleri invoice;
    invoice.show();
    invoice.activateWindow();
    Settle(300);
    invoice.ComboIslemTuru->setCurrentIndex(1);
    invoice.E_FaturaNo->setText(QStringLiteral("SAT-2025-014"));
    invoice.DateFaturaTarihi->setText(QStringLiteral("14.03.2025"));
    // findText returns -1 when no company starts with that name, which leaves the combo with no
    // selection.
    invoice.ComboFirma->setCurrentIndex(
        invoice.ComboFirma->findText(QString::fromUtf8("Ege Zeytin A.Ş."), Qt::MatchStartsWith));
    invoice.E_Not->setText(QString::fromUtf8("Mart sevkiyatı"));
    const char* lines[][3] = {{"Zeytinyağı 1 L", "24", "189,90"},
                              {"Fındık İç 500 g", "12", "142,50"},
                              {"Çay 1 Kg", "5", "210,00"}};
    // Each of the three lines is added through the add button.
    for (const auto& l : lines) {
        invoice.ComboUrun->setCurrentIndex(invoice.ComboUrun->findText(QString::fromUtf8(l[0])));
        invoice.E_Miktar->setText(QString::fromUtf8(l[1]));
        invoice.E_BirimFiyat->setText(QString::fromUtf8(l[2]));
        invoice.BtnEkleClick();
    }
    // A fourth line is filled but not added, so the entry fields show values in the picture.
    invoice.ComboUrun->setCurrentIndex(invoice.ComboUrun->findText(QString::fromUtf8("Çay 1 Kg")));
    invoice.E_Miktar->setText(QStringLiteral("2"));
    invoice.E_BirimFiyat->setText(QStringLiteral("210,00"));
    Settle(300);
    return Save(invoice, out + QStringLiteral("/invoices.png"));
}

}  // namespace

// Exits with 2 on wrong usage and with 1 when the server cannot be prepared, sign-in fails or any
// picture cannot be saved.
int main(int argc, char** argv) {
    TavloraApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: tavlora-screenshots OUTPUT_FOLDER\n");
        return 2;
    }
    const QString out = QDir(args[1]).absolutePath();
    QDir().mkpath(out);
    Skin::Apply(app);

    // The user's own data and settings stay untouched.
    QTemporaryDir work;
    // The database server and the settings folder both live in a temporary folder that is removed
    // on exit.
    LocalServer server(work.filePath(QStringLiteral("server")));
    QString error;
    if (!server.Prepare(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    DbTarget target;
    target.socket = server.SocketPath();
    FrmData::SetTarget(target);
    SetAyarKlasoru(work.path());

    int rc = 0;
    {
        FrmAnaForm window;
        FrmData data;
        window.show();
        window.activateWindow();
        Settle(500);

        window.ELoginMailAdresi->setText(QStringLiteral("demo@tavlora.com.tr"));
        window.ELoginSifre->setText(QStringLiteral("demo1234"));
        Settle(200);
        if (!Save(window, out + QStringLiteral("/signin.png"))) rc = 1;

        // Signing in takes two steps, the login and then the account choice. A still-hidden
        // PanelLoginAfter means the demo user did not get in.
        window.BtnLoginGiris->click();
        window.Combo_HesapSecim->setCurrentText(QStringLiteral("Anadolu Ticaret"));
        window.Btn_HesapSecim->click();
        if (window.PanelLoginAfter->isHidden()) {
            std::fprintf(stderr, "the demo user could not sign in\n");
            rc = 1;
        } else {
            Settle(1300);  // one tick of the clock
            if (!Save(window, out + QStringLiteral("/workpanel.png"))) rc = 1;
            if (!MasterData(out)) rc = 1;
            if (!Invoice(out)) rc = 1;
        }
        // The window's ping timer is stopped before the window and data leave scope and the server
        // is stopped.
        window.TimPing->stop();
    }
    server.Stop();
    return rc;
}

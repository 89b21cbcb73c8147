/*
 * Company records of the account: the list, the entry panel, phone formatting and the save.
 * TMasterDataWindow drives the screen through the ListSpec below and the overrides here.
 * ListeSorgusu and SatirSorgusu build the list and single-row reads, SatirYukle fills the entry
 * fields, and KayitAkisi runs the save steps in order. KontrolSorgusu leaves its result open in
 * UniSQL, where both the duplicate-phone prompt and Yaz's insert read from it.
 */
#include "forms/ufirmaislemleri.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "data/frmdata.h"
#include "data/oturum.h"
#include "data/textsearch.h"
#include "ui/dialogs.h"
#include "ui/enterchain.h"
#include "ui/fieldlength.h"

namespace tavlora {

namespace {

// Describes the list to the base window. Columns given without a title are queried but carry no
// heading. savedFields pairs each saved column with the label used for it.
TMasterDataWindow::ListSpec FirmaListesi() {
    TMasterDataWindow::ListSpec s;
    s.table = QStringLiteral("OS_FIRMA");
    s.idField = QStringLiteral("T_FIRMAID");
    s.nameField = QStringLiteral("T_FIRMA_ADI");
    s.gridName = QStringLiteral("Grid_Firma");
    s.emptyName = QStringLiteral("Lbl_FirmaYok");
    s.emptyText = QStringLiteral("Firma Bulunamadı.");
    s.groupTitle = QStringLiteral("Kayıtlı Firmalarınız");
    s.searchName = QStringLiteral("E_FirmaAra");
    s.searchLabel = QStringLiteral("Firma Ara : ");
    s.fetchName = QStringLiteral("BtnFirmaGetir");
    s.popupName = QStringLiteral("PopupFirma");
    s.activatedSuffix = QStringLiteral(" Firma Aktif Edildi.");
    s.deactivatedSuffix = QStringLiteral(" Firma Pasif Edildi.");
    s.columns = {
        {QStringLiteral("T_FIRMAID"), {}},
        {QStringLiteral("T_FIRMA_ADI"), QStringLiteral("Firma Adı"), Qt::AlignLeft, 200},
        {QStringLiteral("T_YETKILIADI"), QStringLiteral("Yetkili"), Qt::AlignLeft, 160},
        {QStringLiteral("T_TEL"), QStringLiteral("Telefon No"), Qt::AlignLeft, 130},
        {QStringLiteral("T_MAIL"), QStringLiteral("Mail"), Qt::AlignLeft, 100},
        {QStringLiteral("T_ADRES"), QStringLiteral("Adres"), Qt::AlignLeft, 200},
        {QStringLiteral("T_IL"), {}},
        {QStringLiteral("T_ILCE"), {}},
        {QStringLiteral("T_VERGIN"), {}},
        {QStringLiteral("T_VERGID"), {}},
        {QStringLiteral("T_NOT"), QStringLiteral("Not"), Qt::AlignLeft, 165},
        {QStringLiteral("T_AKTIF"), {}},
    };
    s.savedFields = {
        {QStringLiteral("T_FIRMA_ADI"), QStringLiteral("Firma Adı")},
        {QStringLiteral("T_ADRES"), QStringLiteral("Adres")},
        {QStringLiteral("T_MAIL"), QStringLiteral("E-Mail")},
        {QStringLiteral("T_NOT"), QStringLiteral("Not")},
        {QStringLiteral("T_IL"), QStringLiteral("İl")},
        {QStringLiteral("T_ILCE"), QStringLiteral("İlçe")},
        {QStringLiteral("T_VERGIN"), QStringLiteral("Vergi No")},
        {QStringLiteral("T_VERGID"), QStringLiteral("Vergi Dairesi")},
        {QStringLiteral("T_YETKILIADI"), QStringLiteral("Yetkili Adı")},
        {QStringLiteral("T_TEL"), QStringLiteral("Telefon No")},
    };
    return s;
}

// The lengths of the OS_FIRMA columns the entry fields are saved into.
struct AlanUzunlugu {
    QLineEdit* FrmFirmaIslemleri::*edit;
    int length;
};
// Each entry is a pointer to a member, so one loop in the constructor can apply the lengths to
// this window's edits.
constexpr AlanUzunlugu kAlanUzunluklari[] = {
    {&FrmFirmaIslemleri::E_Adi, 150},       {&FrmFirmaIslemleri::E_Yetkili, 120},
    {&FrmFirmaIslemleri::E_Tel, 30},        {&FrmFirmaIslemleri::E_Mail, 150},
    {&FrmFirmaIslemleri::E_Adres, 250},     {&FrmFirmaIslemleri::E_Il, 50},
    {&FrmFirmaIslemleri::E_Ilce, 50},       {&FrmFirmaIslemleri::E_VergiNo, 20},
    {&FrmFirmaIslemleri::E_VergiDaire, 60}, {&FrmFirmaIslemleri::E_Not, 500},
};

}  // namespace

// Keeps only the digits, at most 10, and groups them. One to three digits give "(532"; four to six
// give "(532) 123"; seven or eight give "(532) 123 45"; nine or ten give "(532) 123 45 67". Text
// with no digit gives an empty result with the caret at 0.
TelefonSonucu TelefonBicimle(const QString& text, int caret) {
    QString d;
    for (QChar c : text)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) d += c;
    d.truncate(10);
    const int n = static_cast<int>(d.size());
    QString out;
    if (n >= 1 && n <= 3)
        out = QStringLiteral("(%1").arg(d);
    else if (n <= 6 && n > 0)
        out = QStringLiteral("(%1) %2").arg(d.left(3), d.mid(3));
    else if (n <= 8 && n > 0)
        out = QStringLiteral("(%1) %2 %3").arg(d.left(3), d.mid(3, 3), d.mid(6));
    else if (n > 0)
        out = QStringLiteral("(%1) %2 %3 %4").arg(d.left(3), d.mid(3, 3), d.mid(6, 2), d.mid(8));
    // The caret is moved right by the number of non-digit characters in the formatted text before
    // it, then clamped to the formatted length.
    int separators = 0;
    const int upto = qMin(caret, static_cast<int>(out.size()));
    for (int i = 0; i < upto; ++i)
        if (!out[i].isDigit()) ++separators;
    return {out, qMin(caret + separators, static_cast<int>(out.size()))};
}

FrmFirmaIslemleri::FrmFirmaIslemleri(QWidget* parent)
    : TMasterDataWindow(QStringLiteral("FrmFirmaIslemleri"), FirmaListesi(), parent) {
    auto* grid = new QGridLayout(EntryPanel());
    grid->setContentsMargins(0, 0, 0, 0);
    // Each field takes two grid columns, label then edit. With column 0 or 1, the panel holds two
    // label and edit pairs per row.
    auto field = [&](const char* name, const QString& label, int row, int column) {
        auto* edit = new QLineEdit(EntryPanel());
        edit->setObjectName(QString::fromLatin1(name));
        auto* l = new QLabel(label, EntryPanel());
        l->setBuddy(edit);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(l, row, column * 2);
        grid->addWidget(edit, row, column * 2 + 1);
        return edit;
    };
    E_Adi = field("E_Adi", QStringLiteral("Firma Adı : "), 0, 0);
    E_Adres = field("E_Adres", QStringLiteral("Adres : "), 1, 0);
    E_Mail = field("E_Mail", QStringLiteral("E-Mail : "), 2, 0);
    E_Not = field("E_Not", QStringLiteral("Not : "), 3, 0);
    E_Il = field("E_Il", QStringLiteral("İl :"), 4, 0);
    E_Ilce = field("E_Ilce", QStringLiteral("İlçe :"), 0, 1);
    E_VergiNo = field("E_VergiNo", QStringLiteral("Vergi No : "), 1, 1);
    E_VergiDaire = field("E_VergiDaire", QStringLiteral("Vergi Dairesi : "), 2, 1);
    E_Yetkili = field("E_Yetkili", QStringLiteral("Yetkili Adı : "), 3, 1);
    E_Tel = field("E_Tel", QStringLiteral("Telefon No : "), 4, 1);
    // Applies the column lengths from kAlanUzunluklari to the edits created just above.
    for (const AlanUzunlugu& f : kAlanUzunluklari) LimitLength(this->*f.edit, f.length);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BtnVazgec);
    buttons->addWidget(BtnKaydet);
    // The buttons take row 5 across all four grid columns, under both field columns.
    grid->addLayout(buttons, 5, 0, 1, 4);

    // Enter walks the fields in this order; Enter on the phone field saves.
    Chain()->Chain(
        {E_Adi, E_Adres, E_Mail, E_Not, E_Il, E_Ilce, E_VergiNo, E_VergiDaire, E_Yetkili, E_Tel},
        [this] { BtnKaydetClick(); });
    connect(E_Tel, &QLineEdit::textChanged, this, [this] { E_TelChange(); });
    connect(BtnKaydet, &QPushButton::clicked, this, [this] { BtnKaydetClick(); });
    connect(BtnVazgec, &QPushButton::clicked, this, [this] { BtnVazgecClick(); });

    // Loads the company list once the widgets exist, since ListeSorgusu reads the checkbox and
    // search field.
    BtnFirmaGetirClick();  // FormCreate
}

namespace {
// The list's head: its columns and the account filter.
void FirmaSecimi(Query& q) {
    q.Add(QStringLiteral(" SELECT "));
    q.Add(QStringLiteral(
        " F.T_FIRMAID,F.T_FIRMA_ADI,F.T_YETKILIADI,F.T_TEL,F.T_MAIL,F.T_ADRES,F.T_IL,"
        "F.T_ILCE,F.T_VERGIN,F.T_VERGID,F.T_NOT,F.T_AKTIF "));
    q.Add(QStringLiteral(" FROM OS_FIRMA F  "));
    q.Add(QStringLiteral("  WHERE F.T_HESAPID  = ") + QString::number(Oturum.HesapID));
}
}  // namespace

// Shares the head of the list query, so a single row is loaded with the same columns SatirYukle
// reads.
void FrmFirmaIslemleri::SatirSorgusu(Query& q) {
    FirmaSecimi(q);
    q.Add(QStringLiteral("   AND F.T_FIRMAID = :ID "));
}

// The checkbox limits the list to active companies. A non-empty search adds a contains condition
// on the name with a bound value, and an empty search lists all.
void FrmFirmaIslemleri::ListeSorgusu(Query& q) {
    FirmaSecimi(q);
    if (CheckAktifleriGoster->isChecked()) q.Add(QStringLiteral("   AND F.T_AKTIF = 1 "));
    if (!E_Ara->text().isEmpty()) {
        q.Add(QStringLiteral("   AND ") +
              IcerirKosulu(QStringLiteral("F.T_FIRMA_ADI"), QStringLiteral("ARA")));
        q.Bind(QStringLiteral("ARA"), AramaDegeri(E_Ara->text()));
    }
    q.Add(QStringLiteral(" ORDER BY F.T_FIRMA_ADI ASC "));
}

// Copies the current list row into the fields, E_ID included, then calls KaydetModu(true).
void FrmFirmaIslemleri::SatirYukle(Query& list) {
    auto text = [&](const char* field) {
        return list.FieldByName(QString::fromLatin1(field)).AsString();
    };
    E_ID->setText(text("T_FIRMAID"));
    E_Adi->setText(text("T_FIRMA_ADI"));
    E_Yetkili->setText(text("T_YETKILIADI"));
    E_Tel->setText(text("T_TEL"));
    E_Mail->setText(text("T_MAIL"));
    E_Adres->setText(text("T_ADRES"));
    E_Il->setText(text("T_IL"));
    E_Ilce->setText(text("T_ILCE"));
    E_VergiNo->setText(text("T_VERGIN"));
    E_VergiDaire->setText(text("T_VERGID"));
    E_Not->setText(text("T_NOT"));
    KaydetModu(true);
}

// The caret is set even when the text is already formatted, so it stays where TelefonBicimle
// placed it.
void FrmFirmaIslemleri::E_TelChange() {
    const TelefonSonucu r = TelefonBicimle(E_Tel->text(), E_Tel->cursorPosition());
    if (r.text != E_Tel->text()) {
        const QSignalBlocker quiet(E_Tel);  // the formatted text needs no second pass
        E_Tel->setText(r.text);
    }
    E_Tel->setCursorPosition(r.caret);
}

// Returns one row for the account. NEWFIRMAID is the highest company id plus one, or 1 when there
// are none. FIRMA_ADIVARMI counts other companies with the same name. TELNO_VARMI gives a name of
// another company with the same phone, or NULL. The current E_ID is excluded from both checks.
void FrmFirmaIslemleri::KontrolSorgusu() {
    Query& q = Data()->UniSQL;
    q.Close();
    q.Clear();
    q.Add(QStringLiteral(" SELECT "));
    q.Add(
        QStringLiteral(" NVL((SELECT MAX(F.T_FIRMAID)+1 FROM OS_FIRMA F WHERE F.T_HESAPID = "
                       "H.T_HESAPID),1) NEWFIRMAID, "));
    q.Add(QStringLiteral(
        " (SELECT COUNT(FF.T_FIRMAID) FROM OS_FIRMA FF WHERE FF.T_HESAPID = "
        "H.T_HESAPID AND FF.T_FIRMAID <> :ID AND FF.T_FIRMA_ADI =:ADI ) FIRMA_ADIVARMI, "));
    q.Add(QStringLiteral(
        " (SELECT MAX(K.T_FIRMA_ADI) FROM OS_FIRMA K WHERE K.T_HESAPID = H.T_HESAPID "
        "AND K.T_FIRMAID <> :ID AND K.T_TEL IS NOT NULL AND K.T_TEL = :TEL) TELNO_VARMI "));
    q.Add(QStringLiteral(" FROM OS_HESAP H "));
    q.Add(QStringLiteral(" WHERE H.T_HESAPID  = ") + QString::number(Oturum.HesapID));
    q.Bind(QStringLiteral("ID"), E_ID->text());
    q.Bind(QStringLiteral("ADI"), E_Adi->text());
    q.Bind(QStringLiteral("TEL"), E_Tel->text());
    q.Open();
}

void FrmFirmaIslemleri::AdHatasi() {
    Uyari(QStringLiteral("Firma Adı Daha Önceden Kaydedilmiş!"), 1);
    E_Adi->setFocus();
}

// The empty-name check runs before any query. The remaining steps are handed to KayitAkisi, which
// runs the check query before confirm and write read its result.
void FrmFirmaIslemleri::BtnKaydetClick() {
    if (E_Adi->text().isEmpty()) {
        Uyari(QStringLiteral("Firma Adı Boş Olamaz!"), 1);
        E_Adi->setFocus();
        return;
    }
    SaveSteps steps;
    steps.check = [this] { KontrolSorgusu(); };
    steps.nameCountField = QStringLiteral("FIRMA_ADIVARMI");
    steps.confirm = [this] {
        const QString samePhone =
            Data()->UniSQL.FieldByName(QStringLiteral("TELNO_VARMI")).AsString();
        // Without a matching phone the save continues silently; otherwise the user decides, and
        // answering no stops the save.
        return samePhone.isEmpty() ||
               AskYesNo(this, QStringLiteral("Mükerrer kayıt olabilir."),
                        QStringLiteral("Telefon Numarası Daha Önceden ") + samePhone +
                            QStringLiteral(" Firmaya Kaydedilmiş. Yinede Devam Edilsin mi? "));
    };
    steps.write = [this](bool insert) { Yaz(insert); };
    steps.nameTaken = [this] { AdHatasi(); };
    steps.savedSuffix = QStringLiteral(" Firma Bilgisi Kaydedildi.");
    steps.updatedSuffix = QStringLiteral(" Firma Bilgisi Güncellendi.");
    steps.clear = [this] { BtnVazgecClick(); };
    steps.name = E_Adi;
    KayitAkisi(steps);
}

// Insert and update share the value bindings at the end. The insert's id comes from NEWFIRMAID in
// the UniSQL result, so KontrolSorgusu must have been opened first.
void FrmFirmaIslemleri::Yaz(bool insert) {
    Query& g = Data()->UniGonder;
    g.Close();
    g.Clear();
    if (insert) {
        g.Add(QStringLiteral(
            " INSERT INTO OS_FIRMA (T_HESAPID,T_FIRMAID,T_FIRMA_ADI,T_ADRES,T_MAIL,T_IL,"
            "T_ILCE,T_YETKILIADI,T_TEL,T_VERGIN,T_VERGID,T_NOT,T_CREATEUSER) "));
        g.Add(QStringLiteral(
            "values(:HESAPID,:FIRMAID,:ADI,:ADRES,:MAIL,:IL,:ILCE,:YETKILI,:TEL,:VERNO,"
            ":VERDA,:NOTT,:CUSER )"));
        g.Bind(QStringLiteral("HESAPID"), Oturum.HesapID);
        g.Bind(QStringLiteral("FIRMAID"),
               Data()->UniSQL.FieldByName(QStringLiteral("NEWFIRMAID")).AsInteger());
        g.Bind(QStringLiteral("CUSER"), Oturum.KullaniciID);
    } else {
        g.Add(QStringLiteral("UPDATE OS_FIRMA SET T_FIRMA_ADI  = :ADI"));
        g.Add(QStringLiteral(" ,T_ADRES  = :ADRES"));
        g.Add(QStringLiteral(" ,T_MAIL  = :MAIL"));
        g.Add(QStringLiteral(" ,T_IL  = :IL"));
        g.Add(QStringLiteral(" ,T_ILCE  = :ILCE"));
        g.Add(QStringLiteral(" ,T_YETKILIADI  = :YETKILI"));
        g.Add(QStringLiteral(" ,T_TEL  = :TEL"));
        g.Add(QStringLiteral(" ,T_VERGIN  = :VERNO"));
        g.Add(QStringLiteral(" ,T_VERGID  = :VERDA"));
        g.Add(QStringLiteral(" ,T_NOT  = :NOTT"));
        g.Add(QStringLiteral(" WHERE T_HESAPID ='") + QString::number(Oturum.HesapID) +
              QStringLiteral("'"));
        // The update is limited to the session's account and the loaded company id in E_ID.
        g.Add(QStringLiteral(" AND T_FIRMAID =:ID"));
        g.Bind(QStringLiteral("ID"), E_ID->text());
    }
    g.Bind(QStringLiteral("ADI"), E_Adi->text());
    g.Bind(QStringLiteral("ADRES"), E_Adres->text());
    g.Bind(QStringLiteral("MAIL"), E_Mail->text());
    g.Bind(QStringLiteral("IL"), E_Il->text());
    g.Bind(QStringLiteral("ILCE"), E_Ilce->text());
    g.Bind(QStringLiteral("YETKILI"), E_Yetkili->text());
    g.Bind(QStringLiteral("TEL"), E_Tel->text());
    g.Bind(QStringLiteral("VERNO"), E_VergiNo->text());
    g.Bind(QStringLiteral("VERDA"), E_VergiDaire->text());
    g.Bind(QStringLiteral("NOTT"), E_Not->text());
    g.Execute();
}

// Clears all eleven fields, E_ID included, after KaydetModu(false).
void FrmFirmaIslemleri::BtnVazgecClick() {
    KaydetModu(false);
    for (QLineEdit* e : {E_Adi, E_Adres, E_Tel, E_Mail, E_VergiNo, E_VergiDaire, E_Yetkili, E_Not,
                         E_ID, E_Il, E_Ilce})
        e->clear();
}

}  // namespace tavlora

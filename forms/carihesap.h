#pragma once

#include <QColor>
#include <QString>
#include <QVector>
#include <QWidget>
#include <optional>

#include "ui/picklist.h"
#include "ui/workwindow.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QVBoxLayout;

namespace tavlora {

class DateEdit;

class Query;

// What the payments and the statement windows share: the company combo and its
// items, the company's balance label, and the list of a company's movements.

// The company combo: a pick list (typing part of a name narrows it), items in
// the form "Name (id)".
PickList* FirmaComboOlustur(QWidget* parent);
// Fills the combo with the account's active companies; nothing stays chosen.
void FirmalariYukle(PickList* combo);
// The id at the end of an item text "Name (id)", if there is one.
std::optional<qint64> FirmaIdAyikla(const QString& itemText);

// The company of a combo text with its balance, on UniSQL: the item text is
// matched as a whole and its id through the company's key. `fields` are the
// selected columns (F. for the company, B.KALAN for the balance).
void FirmaBakiyeSorgusu(Query& q, const QString& fields, const QString& comboText);

// Lbl_BorcAlacak: "Borcunuz : " in the error look below 0, "Alacağınız : " in
// the success look above 0, "Alacak Verecek Yok" plain at exactly 0; shown.
void BakiyeEtiketiYaz(QLabel* label, double kalan);

// Fixed fills of the movement rows, whatever the user's colours or the selection.
inline const QColor kRenkKirmizi = QColor(255, 180, 170);
inline const QColor kRenkYesil = QColor(196, 255, 178);
// Fill of a movement row from its source (1 invoice, 2 payment) and kind;
// invalid for the grid's own drawing.
QColor HareketRengi(qint64 fatura, qint64 tur);

// The list area of a movement window: the grid over UniBosta and its "not
// found" label, both filling the area. Columns get a base width plus an equal
// share of what the grid has beyond 1002 pixels; the vertical scroll bar shows
// from a row count that differs after a query and after a resize.
class HareketListesi : public QWidget {
    Q_OBJECT
public:
    struct Kolon {
        QString field;
        QString title;  // empty: hidden
        Qt::Alignment alignment = Qt::AlignLeft;
        int extraWidth = 0;
        bool money = false;
    };
    struct Ayar {
        QString gridName;
        QString emptyName;
        QString emptyText;
        QVector<Kolon> kolonlar;
        int scrollAfterQuery = 7;   // rows from which the bar shows after a query
        int scrollAfterResize = 7;  // ... after a resize
        QString turField;           // the row's kind
        QString faturaField;        // the row's source; empty: every row is a payment
    };
    HareketListesi(Ayar ayar, QWidget* parent);

    QTableView* Grid() const { return grid_; }
    QLabel* BosEtiket() const { return empty_; }
    // After UniBosta was opened for this list.
    void SorguSonrasi();
    // FormResize: the widths and the bar after the area changed size.
    void Yerlestir();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Duzenle(int scrollFrom);

    Ayar ayar_;
    QTableView* grid_;
    QLabel* empty_;
};

// A field's label on its left, right-aligned.
QLabel* AlanEtiketi(const QString& text, QWidget* buddy, QWidget* parent);

// The list bar's date range: both dates readable, or the focus on the first
// one that is not and false.
bool TarihAraligiGecerli(DateEdit* bas, DateEdit* bit);
// The window's message for a date that is empty, partly typed or impossible.
inline const QString kTarihMesaji = QStringLiteral("Geçerli Bir Tarih Giriniz!");

// The frame of a window about one company's account: the company combo and
// its balance label, the list bar with the range and "Sorgula", the movement
// list. The window adds its upper group first and its own controls.
class TCariPencere : public TWorkWindow {
    Q_OBJECT
public:
    PickList* ComboFirma;
    QLabel* Lbl_BorcAlacak;
    QLabel* sLabel2;
    DateEdit* DateBas;
    DateEdit* DateBit;
    QPushButton* BtnSorgula;
    HareketListesi* Liste;

    // The grid and its "not found" label.
    QTableView* Grid() const { return Liste->Grid(); }
    QLabel* HareketYok() const { return Liste->BosEtiket(); }

    // A company picked: its details when an item is chosen.
    void ComboFirmaChange();
    // The chosen item's text, empty when none.
    QString SeciliFirma() const;
    virtual void BtnFirmaDetayGetirClick() = 0;
    // "Sorgula", Enter in DateBit.
    virtual void BtnSorgulaClick() = 0;
    // The list area changed size.
    void FormResize();

protected:
    TCariPencere(const QString& code, const QString& listTitle, HareketListesi::Ayar list,
                 QWidget* parent);
    // The content's column: the upper group goes in first, then the bar and list.
    QVBoxLayout* Yerlesim() const { return layout_; }
    // Adds a button at the end of the list bar.
    void ListeButonu(QPushButton* button);
    // The chosen company's row with `fields` on UniSQL; its id goes to `idEdit`
    // and its balance to the label.
    Query& FirmaBul(const QString& fields, QLineEdit* idEdit);
    // Both range dates whole, or the window's date message and false.
    bool AralikGecerli();

private:
    QVBoxLayout* layout_;
    QWidget* bar_;
};

}  // namespace tavlora

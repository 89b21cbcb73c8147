#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

#include "data/querymodel.h"
#include "ui/workwindow.h"

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;
class QWidget;

namespace tavlora {

class EnterChain;

// The user's passive-row colour from its stored text: "#RRGGBB", a colour name
// ("silver", "clSilver"), the "$00BBGGRR" hex form or its decimal value.
// Anything unreadable gives a light grey.
QColor RenkCevir(const QString& text);
// The text colour of passive rows on the user's passive colour.
QColor PassiveTextColour(const QColor& background);

// The pattern the companies and products windows share: an entry panel on top,
// a searchable list below with an active-only filter, a click that loads a row,
// one save button that inserts or updates, a popup that (de)activates the row,
// passive rows painted in the user's colour.
class TMasterDataWindow : public TWorkWindow {
    Q_OBJECT
public:
    // What a window tells the pattern about its list.
    struct Column {
        QString field;
        QString title;  // empty: hidden
        Qt::Alignment alignment = Qt::AlignLeft;
        int extraWidth = 0;  // added to the shared width unit
        QueryModel::Formatter formatter = nullptr;
    };
    struct ListSpec {
        QString table;              // OS_FIRMA
        QString idField;            // T_FIRMAID
        QString nameField;          // T_FIRMA_ADI
        QString gridName;           // Grid_Firma
        QString emptyName;          // Lbl_FirmaYok
        QString emptyText;          // "Firma Bulunamadı."
        QString groupTitle;         // "Kayıtlı Firmalarınız"
        QString searchName;         // E_FirmaAra
        QString searchLabel;        // "Firma Ara : "
        QString fetchName;          // BtnFirmaGetir
        QString popupName;          // PopupFirma
        QString activatedSuffix;    // " Firma Aktif Edildi."
        QString deactivatedSuffix;  // " Firma Pasif Edildi."
        QVector<Column> columns;
        // What the entry panel writes, with its caption: an update first
        // compares these with the row as it is now.
        struct SavedField {
            QString field;
            QString title;
        };
        QVector<SavedField> savedFields;
    };

    QTableView* Grid() const { return grid_; }
    QLabel* EmptyLabel() const { return emptyLabel_; }
    QGroupBox* LblBlokBaslik = nullptr;
    QLineEdit* E_Ara = nullptr;
    QCheckBox* CheckAktifleriGoster = nullptr;
    QPushButton* BtnSorgula = nullptr;
    QPushButton* BtnKaydet = nullptr;
    QPushButton* BtnVazgec = nullptr;
    QPushButton* BtnGetir = nullptr;
    QLineEdit* E_ID = nullptr;
    QMenu* Popup = nullptr;
    QAction* P_AktifEt = nullptr;
    QAction* P_PasifEt = nullptr;

    // The list operation (BtnFirmaGetirClick / BtnUrunGetirClick).
    void ListeGetir();
    // PopupFirmaPopup / PopupUrunPopup: enables the item that applies to the current row.
    void PopupHazirla();
    void P_AktifEtClick();
    void P_PasifEtClick();
    // Grid_FirmaCellClick / Grid_UrunCellClick for the given row.
    void SatirTikla(int row);

    // Called inside a save's transaction after the check and before the write;
    // tests use it to play a second client saving at the same moment.
    static void SetBeforeWriteHook(std::function<void()> hook);

protected:
    TMasterDataWindow(const QString& code, ListSpec list, QWidget* parent = nullptr);

    // The entry panel the window fills with its own controls.
    QWidget* EntryPanel() const { return entryPanel_; }
    EnterChain* Chain() const { return chain_; }

    // The list statement's lines after the account filter, and its bound search.
    virtual void ListeSorgusu(Query& q) = 0;
    // The list statement narrowed to the one row whose id is bound as :ID.
    virtual void SatirSorgusu(Query& q) = 0;
    // Loads the current record of the list (or of the row statement) into the entry controls.
    virtual void SatirYukle(Query& list) = 0;

    // The display text of a list column, for what only the window knows.
    void SutunBicimi(const QString& field, QueryModel::Formatter formatter);
    // Lays the list out again: the empty label or the grid with its columns.
    void ListeyiYerlestir();
    // The shown columns' widths from the grid's width.
    void SutunlariBoyutla();
    void KaydetModu(bool editing);
    void Uyari(const QString& text, int kind) { UyariGoster(this, text, kind); }

    // How a window saves; the flow is the pattern's (KayitAkisi).
    struct SaveSteps {
        std::function<void()> check;    // runs the check statement on UniSQL
        QString nameCountField;         // FIRMA_ADIVARMI: others with this name
        std::function<bool()> confirm;  // a question after the check; false stops
        std::function<void(bool insert)> write;
        std::function<void()> nameTaken;  // the name message
        QString savedSuffix;              // " Firma Bilgisi Kaydedildi."
        QString updatedSuffix;            // " Firma Bilgisi Güncellendi."
        std::function<void()> clear;      // BtnVazgecClick
        QLineEdit* name = nullptr;
    };
    // The save after the input checks: name check, question, then the write
    // under the account's lock, the check run again there (other clients of
    // the account save one after the other); a clash on the number is retried,
    // a clash on the name shows the name message. An update of a row another
    // user changed since it was loaded is not written: once the lock is
    // released the user sees the row as it is now and chooses between his
    // values and theirs. Then the message, clearing and the list.
    void KayitAkisi(const SaveSteps& steps);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class SaveResult { Written, NameTaken, ChangedMeanwhile };
    void DurumYaz(int active);
    SaveResult KilitliKaydet(const std::function<bool()>& check,
                             const std::function<bool()>& changedMeanwhile,
                             const std::function<void()>& write);
    // The saved fields of the query's current row, as texts.
    QStringList KayitDegerleri(const Query& q) const;
    // Reads the row being edited into `current`; true when it differs from what was loaded.
    bool BaskasiDegistirdi(Query& current);
    // Shows the row as another user left it; true: save the user's own values over it,
    // false: the form now holds theirs.
    bool UzerineYazilsinMi(Query& current);
    int CurrentRow() const;

    QStringList loaded_;  // KayitDegerleri of the row the form was filled from

    ListSpec spec_;
    QWidget* entryPanel_ = nullptr;
    QTableView* grid_ = nullptr;
    QLabel* emptyLabel_ = nullptr;
    EnterChain* chain_ = nullptr;
};

}  // namespace tavlora

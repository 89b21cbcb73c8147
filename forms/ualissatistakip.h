#pragma once

#include "forms/carihesap.h"

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;
class QWidget;

namespace tavlora {

struct Ekstre;

// The company account statement: contact details, balance and the invoices
// and payments of a date range in one list; the statement to hand the company
// as PDF, Excel workbook or on paper.
class FrmAlisSatisTakip : public TCariPencere {
    Q_OBJECT
public:
    explicit FrmAlisSatisTakip(QWidget* parent = nullptr);

    QGroupBox* sGroupBox2;
    QLineEdit* E_Yetkili;
    QLineEdit* E_Tel;
    QLineEdit* E_Mail;
    QLineEdit* E_Not;
    QPushButton* BtnEkstre;
    QMenu* PopupEkstre;
    QAction* P_EkstrePdf;
    QAction* P_EkstreExcel;
    QAction* P_EkstreYazdir;
    QLineEdit* E_ID;
    QPushButton* BtnFirmaDetayGetir;
    QPushButton* BtnHareketSorgula;

    QTableView* GridHareket() const { return Grid(); }
    QLabel* Lbl_HareketYok() const { return HareketYok(); }

    void BtnFirmaDetayGetirClick() override;
    void BtnSorgulaClick() override { BtnHareketSorgulaClick(); }
    void BtnHareketSorgulaClick();

    // The statement of the chosen company and range.
    void P_EkstrePdfClick();
    void P_EkstreExcelClick();
    void P_EkstreYazdirClick();

private:
    bool EkstreHazirla(Ekstre& ekstre);
    // Asks where, then writes; the writer gives an empty text or its reason.
    void EkstreKaydet(const QString& extension, const QString& filter,
                      QString (*write)(const Ekstre&, const QString&));
};

}  // namespace tavlora

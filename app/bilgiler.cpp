// Information tiles and the unread-announcement count of the work panel.
#include <QToolButton>

#include "app/anaform_sql.h"
#include "app/uanaform.h"
#include "data/frmdata.h"
#include "data/oturum.h"
#include "ui/widgets.h"

namespace tavlora {

void FrmAnaForm::BtnBilgilerClick() {
    // Both methods reuse the shared Data()->UniSQL query, so each one replaces whatever statement
    // and result it held before.
    Query& q = Data()->UniSQL;
    BilgilerSorgusu(q, Oturum.HesapID);
    q.Open();
    // With no row for the account, both tiles keep their previous texts.
    if (q.RecordCount() == 0) return;
    Btn_SmsBilgi->setText(q.FieldByName(QStringLiteral("TOPLAM_SMS")).AsString());
    Btn_ErisimKullanicilar->setText(q.FieldByName(QStringLiteral("ERISIM_USER")).AsString());
}

void FrmAnaForm::DuyuruSay() {
    Query& q = Data()->UniSQL;
    DuyuruSayisiSorgusu(q, Oturum.HesapID, Oturum.KullaniciID);
    q.Open();
    BadgeDuyuru->SetCount(static_cast<int>(q.FieldByName(QStringLiteral("SAY")).AsInteger()));
}

}  // namespace tavlora

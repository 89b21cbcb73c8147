#pragma once

#include <QWidget>

namespace tavlora {

// The main window: sign-in panel first, the work panel after an account is chosen.
class FrmAnaForm : public QWidget {
    Q_OBJECT
public:
    explicit FrmAnaForm(QWidget* parent = nullptr);
};

}  // namespace tavlora

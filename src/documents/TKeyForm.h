#pragma once

#include <QPalette>
#include <QWidget>

#include <map>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace documents {
class KeyDescription;
struct BrowserControl;
}

// The keys browser: a small tool window that lists the template keys with a
// description of each, so that the user can copy a key to the clipboard and
// paste it into a document template. Three pages ("Данные", "Итоги",
// "Заказчик") built from the key table; each key control is a read-only
// edit or a list of a key's variants (only the user-key list UBox takes
// typing). Created once at start-up, shown without blocking the main
// window; closing only hides it. Reads nothing of the open estimate; the
// user-key list is rebuilt from the customer's card captions at every
// showing. Ctrl+C in a key control copies its key as "КОПИРОВАТЬ" does;
// Escape closes the window. GUI thread only.
class TKeyForm : public QWidget {
    Q_OBJECT
public:
    explicit TKeyForm(QWidget* parent = nullptr);

    // Shows the window centred over owner (when given) and brings it forward.
    void showOver(QWidget* owner);

    // Handlers, named as the design names them; public for the tests.
    void FormCreate();
    void LoadUserKeyList();
    void Edit1Enter(QWidget* control);
    void Edit1Exit(QWidget* control);
    void DateBox1Select(QWidget* control);
    void DescribeKey(QWidget* control);
    void BTN_CopyClick();
    void ShowCopiedMessage(QWidget* control);
    void BTN_CloseClick();

    // The instruction shown at the start (lines joined by CR LF) and after a
    // key control loses the focus (single CRs).
    static QString instructionText(const QString& lineBreak);

    QTabWidget* PageControl1 = nullptr;
    QPushButton* BTN_Copy = nullptr;
    QPushButton* BTN_Close = nullptr;
    documents::KeyDescription* Description = nullptr;
    documents::KeyDescription* Description1 = nullptr;
    documents::KeyDescription* Description2 = nullptr;
    QLineEdit* TmpEdit = nullptr;
    QComboBox* UBox = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildPages();
    QWidget* makeKeyControl(const documents::BrowserControl& control, QWidget* parent);
    void setDescriptions(const QString& text);
    void setHighlight(QWidget* control, bool on);
    // The key control that is or holds the widget, or null.
    QWidget* keyControlOf(QObject* object) const;

    std::map<QWidget*, QPalette> keyControls_; // each key control with its own palette
};

extern TKeyForm* KeyForm;

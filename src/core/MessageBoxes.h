#pragma once

#include <QString>

// The program's shared message boxes. All are modal to the whole program and
// carry AppCaption as caption; they block until answered.
//
// The core only asks: the boxes themselves are a MessageService that the
// window layer installs at start-up (tests install one that answers).

inline const QString AppCaption = QStringLiteral("Kerbo");

// Answers, numbered as the callers compare them.
enum MessageAnswer : int { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

// Yes/No without icon; Escape and closing the box answer neither: IDCANCEL,
// so that a question left unanswered goes on with nothing.
int AskYesNo(const QString& text);
// Yes/No with the question icon; Escape and closing give IDCANCEL too.
int AskQuestion(const QString& text);
// OK with the error icon; always IDOK.
int ShowError(const QString& text);
// The plain message dialog: OK, no icon, captioned AppCaption too.
void ShowMessage(const QString& text);

// Who shows the boxes above. Without an installed service nobody is asked:
// the questions answer IDNO, and errors and messages go to the log output.
class MessageService {
public:
    virtual ~MessageService() = default;
    virtual int askYesNo(const QString& text) = 0;
    virtual int askQuestion(const QString& text) = 0;
    virtual void showError(const QString& text) = 0;
    virtual void showMessage(const QString& text) = 0;
};

// Installs the service (not owned; null removes it) and returns the one it replaces.
MessageService* InstallMessageService(MessageService* service);

#pragma once
// Every message box of the application goes through here, so that tests can read the texts
// and answer by script.

#include <QString>
#include <QStringList>
#include <deque>

namespace borvex::ui {

enum class Icon { None, Information, Exclamation, Critical, Question };

class MessageService {
public:
    virtual ~MessageService() = default;
    // OK box.
    virtual void inform(const QString& text, Icon icon = Icon::None) = 0;
    // Yes/No box; true for Yes. `defaultNo` puts the focus on No.
    virtual bool ask(const QString& text, Icon icon = Icon::Question, bool defaultNo = false) = 0;
    virtual void beep() = 0;
};

// Real boxes with the application's title and icons.
class DialogMessageService : public MessageService {
public:
    explicit DialogMessageService(QString title = QStringLiteral("BORVEX"));
    void inform(const QString& text, Icon icon = Icon::None) override;
    bool ask(const QString& text, Icon icon = Icon::Question, bool defaultNo = false) override;
    void beep() override;

private:
    QString title_;
};

// Test hook: records every text shown and answers questions from a script
// (an empty script answers No).
class ScriptedMessages : public MessageService {
public:
    void inform(const QString& text, Icon icon = Icon::None) override;
    bool ask(const QString& text, Icon icon = Icon::Question, bool defaultNo = false) override;
    void beep() override { ++beeps; }

    void answer(bool yes) { answers.push_back(yes); }
    QString last() const { return shown.isEmpty() ? QString() : shown.last(); }
    void clear() { shown.clear(); answers.clear(); beeps = 0; }

    QStringList shown;  // every text, boxes and questions alike, in order
    std::deque<bool> answers;
    int beeps = 0;
};

}  // namespace borvex::ui

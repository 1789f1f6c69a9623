#pragma once
// Every message box of the application goes through here, so that tests can read the texts
// and answer by script.

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

namespace borvex::ui {

enum class Icon { None, Information, Exclamation, Critical, Question };

class MessageService {
public:
    virtual ~MessageService() = default;
    // OK box. A null `title` gives the application's title; any other text (even "", a box
    // without title) is used as it stands.
    virtual void inform(const QString& text, Icon icon = Icon::None,
                        const QString& title = QString()) = 0;
    // Yes/No box; true for Yes. `defaultNo` puts the focus on No.
    virtual bool ask(const QString& text, Icon icon = Icon::Question, bool defaultNo = false) = 0;
    virtual void beep() = 0;
};

// Real boxes with the application's title and icons.
class DialogMessageService : public MessageService {
public:
    explicit DialogMessageService(QString title = QStringLiteral("BORVEX"));
    void inform(const QString& text, Icon icon = Icon::None,
                const QString& title = QString()) override;
    bool ask(const QString& text, Icon icon = Icon::Question, bool defaultNo = false) override;
    void beep() override;

private:
    QString title_;
};

// Test hook: records every text shown and answers questions from a script (an empty script
// answers `otherwise`, No unless set). Header only, so that any test program can use it.
class ScriptedMessages : public MessageService {
public:
    void inform(const QString& text, Icon icon = Icon::None,
                const QString& title = QString()) override {
        record(text, icon, title);
    }
    bool ask(const QString& text, Icon icon = Icon::Question, bool defaultNo = false) override {
        ++questions;
        record(text, icon, QString());
        if (answers.empty()) return otherwise;
        const bool yes = answers.front();
        answers.pop_front();
        return yes;
    }
    void beep() override { ++beeps; }

    void answer(bool yes) { answers.push_back(yes); }
    QString last() const { return shown.isEmpty() ? QString() : shown.last(); }
    void clear() {
        shown.clear();
        icons.clear();
        titles.clear();
        answers.clear();
        beeps = 0;
        questions = 0;
    }

    QStringList shown;        // every text, boxes and questions alike, in order
    std::vector<Icon> icons;  // the icon of each text of `shown`
    QStringList titles;       // the title asked for each text (null: the application's)
    std::deque<bool> answers;
    bool otherwise = false;  // the answer once the script is used up
    int beeps = 0;
    int questions = 0;  // how many of `shown` were Yes/No questions
    // Called after a text is recorded (a test may act as the user would while the box shows).
    std::function<void(const QString&)> onShow;

private:
    void record(const QString& text, Icon icon, const QString& title) {
        shown.append(text);
        icons.push_back(icon);
        titles.append(title);
        if (onShow) onShow(text);
    }
};

}  // namespace borvex::ui

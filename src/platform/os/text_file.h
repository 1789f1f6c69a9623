#pragma once
// Plain text files in the Windows code page with CR LF line ends (exports, path files, the
// hand-over file). Characters outside the code page are written as "?".

#include <QFile>
#include <QString>
#include <QStringList>
#include <optional>

namespace borvex::os {

class TextFileWriter {
public:
    enum class Mode { Replace, Append };

    // Creates or replaces (or appends to) the file; check isOpen() / errorString().
    explicit TextFileWriter(const QString& path, Mode mode = Mode::Replace);
    ~TextFileWriter();
    TextFileWriter(const TextFileWriter&) = delete;
    TextFileWriter& operator=(const TextFileWriter&) = delete;

    bool isOpen() const { return file_.isOpen(); }
    QString errorString() const { return file_.errorString(); }

    void write(const QString& text);           // no line end
    void writeLine(const QString& text = {});  // text then CR LF

    // Flushes and closes; false when any write failed.
    bool close();

private:
    QFile file_;
    bool failed_ = false;
};

// Writes the file with one CR LF after every line; false on failure.
bool writeLines(const QString& path, const QStringList& lines);
bool appendLines(const QString& path, const QStringList& lines);

// All lines of a text file in the code page, split at CR LF, lone CR or LF (a last line end
// adds no empty line); nullopt when the file cannot be read.
std::optional<QStringList> readLines(const QString& path);

}  // namespace borvex::os

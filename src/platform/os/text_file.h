#pragma once
// Plain text files in the Windows code page with CR LF line ends (exports, path files, the
// hand-over file). Characters outside the code page are written as "?".
//
// A file is written whole or not at all: the text goes to a temporary file beside it, which
// replaces the file only when every byte was written. A failed or abandoned write leaves the
// previous file as it was. A symbolic link at the file's name is refused (kLinkRefused).

#include <QSaveFile>
#include <QString>
#include <QStringList>
#include <optional>

namespace borvex::os {

inline const QString kLinkRefused =
    QStringLiteral("Écriture refusée : ce nom est un lien symbolique : ");

class TextFileWriter {
public:
    enum class Mode { Replace, Append };

    // Starts the new content of the file (Append: the current content followed by what is
    // written); check isOpen() / errorString().
    explicit TextFileWriter(const QString& path, Mode mode = Mode::Replace);
    // Without close() the file is left as it was (an export cut short by an error).
    ~TextFileWriter();
    TextFileWriter(const TextFileWriter&) = delete;
    TextFileWriter& operator=(const TextFileWriter&) = delete;

    bool isOpen() const { return file_.isOpen(); }
    // Why the file was not written, in French: the link refused, or the cause (write_failure.h).
    QString errorString() const;

    void write(const QString& text);           // no line end
    void writeLine(const QString& text = {});  // text then CR LF

    // Puts the new content in place; false (the file unchanged) when any write failed.
    bool close();

private:
    // Called at once after a failing call, while the system's error number is still its own.
    void fail(QFileDevice::FileError error);

    QSaveFile file_;
    QString refusal_;  // why the file was not even started
    QString cause_;    // the first failure's cause
    bool failed_ = false;
    bool closed_ = false;
};

// Writes the file with one CR LF after every line; false on failure, with its cause in `why`.
bool writeLines(const QString& path, const QStringList& lines, QString* why = nullptr);
bool appendLines(const QString& path, const QStringList& lines, QString* why = nullptr);

// All lines of a text file in the code page, split at CR LF, lone CR or LF (a last line end
// adds no empty line); nullopt when the file cannot be read.
std::optional<QStringList> readLines(const QString& path);

}  // namespace borvex::os

#include "platform/os/text_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>

#include "platform/os/files.h"
#include "platform/os/write_failure.h"
#include "platform/text/cp1252.h"

namespace borvex::os {

TextFileWriter::TextFileWriter(const QString& path, Mode mode) : file_(resolvePath(path)) {
    // QSaveFile writes a link's target: in a shared folder, a link planted at the name would
    // have the file written wherever it points. Refused, dangling or not. The temporary file
    // is created exclusively under an unpredictable name beside it and renamed over the name,
    // so a link planted after this check is replaced, not followed.
    if (isLink(file_.fileName())) {
        failed_ = true;
        refusal_ = kLinkRefused + QDir::toNativeSeparators(file_.fileName());
        return;
    }
    QByteArray current;
    if (mode == Mode::Append && QFileInfo::exists(file_.fileName())) {
        QFile old(file_.fileName());
        if (old.open(QIODevice::ReadOnly)) current = old.readAll();
        if (!old.isOpen() || old.error() != QFileDevice::NoError) {
            fail(old.error());
            return;
        }
    }
    if (!file_.open(QIODevice::WriteOnly)) {
        fail(file_.error());
        return;
    }
    if (!current.isEmpty() && file_.write(current) != current.size()) fail(file_.error());
}

// QSaveFile drops its temporary file unless committed: the file stays as it was.
TextFileWriter::~TextFileWriter() = default;

void TextFileWriter::fail(QFileDevice::FileError error) {
    const int systemError = errno;  // before anything else can change it
    if (!failed_) cause_ = fileFailureCause(file_.fileName(), error, systemError);
    failed_ = true;
}

QString TextFileWriter::errorString() const {
    return refusal_.isEmpty() ? cause_ : refusal_;
}

void TextFileWriter::write(const QString& text) {
    if (!file_.isOpen() || failed_) return;
    const QByteArray bytes = text::toCp1252(text);
    if (file_.write(bytes) != bytes.size()) fail(file_.error());
}

void TextFileWriter::writeLine(const QString& text) {
    write(text + QStringLiteral("\r\n"));
}

bool TextFileWriter::close() {
    if (closed_) return !failed_;
    closed_ = true;
    if (!file_.isOpen()) return false;
    // Small writes wait in Qt's buffer, and QSaveFile::commit() does not look at the error of
    // its final flush (a full disk): flushed and checked here, before the file is replaced.
    if (!failed_ && (!file_.flush() || file_.error() != QFileDevice::NoError)) fail(file_.error());
    if (failed_) {
        file_.cancelWriting();
        file_.commit();  // discards the temporary file
        return false;
    }
    if (!file_.commit()) fail(file_.error());
    return !failed_;
}

namespace {

bool writeAll(const QString& path, const QStringList& lines, TextFileWriter::Mode mode,
              QString* why) {
    TextFileWriter w(path, mode);
    if (w.isOpen())
        for (const QString& line : lines) w.writeLine(line);
    if (w.close()) return true;
    if (why) *why = w.errorString();
    return false;
}

}  // namespace

bool writeLines(const QString& path, const QStringList& lines, QString* why) {
    return writeAll(path, lines, TextFileWriter::Mode::Replace, why);
}

bool appendLines(const QString& path, const QStringList& lines, QString* why) {
    return writeAll(path, lines, TextFileWriter::Mode::Append, why);
}

std::optional<QStringList> readLines(const QString& path) {
    QFile file(resolvePath(path));
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QString text = text::fromCp1252(file.readAll());
    QStringList lines;
    QString current;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lines << current;
            current.clear();
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i;
        } else {
            current += c;
        }
    }
    if (!current.isEmpty()) lines << current;
    return lines;
}

}  // namespace borvex::os

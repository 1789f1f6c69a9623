#include "platform/text/cp1252.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <optional>

namespace borvex::text {

namespace {

constexpr const char* kCodec = "windows-1252";

// Where Qt was built without ICU the code page is Latin-1 but for 0x80-0x9F.
constexpr char16_t kHigh[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char encodeOneFallback(QChar c) {
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return char(u);
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == u) return char(0x80 + i);
    return '?';
}

// `run` encoded at the end of `bytes`; when some character of it has no byte, one code point at
// a time with "?" for the missing ones. An encoder that met such a character keeps saying so
// after a reset: it is replaced (made in place: a moved encoder loses its errors).
void appendEncoded(std::optional<QStringEncoder>& encoder, QStringView run, QByteArray& bytes) {
    const qsizetype at = bytes.size();
    bytes.resize(at + encoder->requiredSpace(run.size()));
    const char* end = encoder->appendToBuffer(bytes.data() + at, run);
    bytes.resize(end - bytes.constData());
    if (!encoder->hasError()) return;
    encoder.emplace(kCodec, QStringConverter::Flag::Stateless);
    bytes.resize(at);
    for (qsizetype i = 0; i < run.size(); ++i) {
        const qsizetype len = (run[i].isHighSurrogate() && i + 1 < run.size()) ? 2 : 1;
        QStringEncoder one(kCodec, QStringConverter::Flag::Stateless);
        const QByteArray b = one(run.mid(i, len));
        bytes += (one.hasError() || b.isEmpty()) ? QByteArray("?") : b;
        i += len - 1;
    }
}

}  // namespace

QString fromCp1252(const QByteArray& bytes) {
    QStringDecoder decoder(kCodec);
    if (decoder.isValid()) return decoder(bytes);
    QString out;
    out.reserve(bytes.size());
    for (char b : bytes) {
        const unsigned char u = static_cast<unsigned char>(b);
        out += (u >= 0x80 && u < 0xA0) ? QChar(kHigh[u - 0x80]) : QChar(u);
    }
    return out;
}

QByteArray toCp1252(const QString& text) {
    std::optional<QStringEncoder> encoder(std::in_place, kCodec, QStringConverter::Flag::Stateless);
    if (encoder->isValid()) {
        // ASCII is its own byte in the code page: only the runs of other characters go through
        // the encoder, so that a long text costs a call per run instead of one per character.
        QByteArray bytes;
        bytes.reserve(text.size());
        const QChar* const chars = text.constData();
        const qsizetype size = text.size();
        qsizetype i = 0;
        while (i < size) {
            qsizetype end = i;
            while (end < size && chars[end].unicode() < 0x80) ++end;
            if (end > i) {
                const qsizetype at = bytes.size();
                bytes.resize(at + (end - i));
                char* out = bytes.data() + at;
                for (qsizetype k = i; k < end; ++k) *out++ = char(chars[k].unicode());
                i = end;
            }
            // A run ends after a character that is not a high surrogate: the pair stays whole.
            while (end < size && (chars[end].unicode() >= 0x80 || chars[end - 1].isHighSurrogate()))
                ++end;
            if (end > i) {
                appendEncoded(encoder, QStringView(chars + i, end - i), bytes);
                i = end;
            }
        }
        return bytes;
    }
    QByteArray bytes;
    bytes.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size()) ++i;
        bytes += text[i].isSurrogate() ? '?' : encodeOneFallback(text[i]);
    }
    return bytes;
}

}  // namespace borvex::text

/*
 * Reads and writes text values in INI exchange files so that control characters survive. Such text
 * is written twice: under its own key with each control blanked to a space, and under "<key>
 * Escaped" in percent-escaped form. The reader takes the escaped form only while it still matches
 * the plain value. NumberedRows gathers the row numbers a section holds and records notes, which
 * DamagedFileMessage turns into a message. CheckExchangeText refuses a file before it is read.
 */
#include "records/ExchangeFiles.h"

#include "platform/Exceptions.h"
#include "platform/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <algorithm>

namespace {

const QString kEscaped = QStringLiteral(" Escaped");

// Only C0 codes and DEL count as controls.
bool isControl(QChar c) {
    return c.unicode() < 0x20 || c.unicode() == 0x7F;
}

QString blanked(const QString& text) {
    QString plain = text;
    for (QChar& c : plain)
        if (isControl(c)) c = QLatin1Char(' ');
    return plain;
}

// The '%' sign is escaped too, so unescaping gives the text back: "a\tb%" becomes "a%09b%25".
QString escaped(const QString& text) {
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        if (isControl(c) || c == QLatin1Char('%'))
            out += QStringLiteral("%%1").arg(c.unicode(), 2, 16, QLatin1Char('0')).toUpper();
        else
            out += c;
    }
    return out;
}

int hexDigit(QChar c) {
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9') return u - '0';
    if (u >= 'A' && u <= 'F') return u - 'A' + 10;
    if (u >= 'a' && u <= 'f') return u - 'a' + 10;
    return -1;
}

// A '%' counts only when two hex digits follow it, so it decodes codes up to 0xFF. A stray or
// trailing '%' is kept as it is.
QString unescaped(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('%') && i + 2 < text.size() && hexDigit(text[i + 1]) >= 0 &&
            hexDigit(text[i + 2]) >= 0) {
            out += QChar(static_cast<char16_t>(hexDigit(text[i + 1]) * 16 + hexDigit(text[i + 2])));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

} // namespace

void WriteExchangeText(TIniFile& ini, const QString& section, const QString& key,
                       const QString& text) {
    const QString escapedKey = key + kEscaped;
    // Text without controls is stored under one key. An escaped value left from an earlier write
    // is deleted, so it cannot be read in place of this one.
    if (std::none_of(text.begin(), text.end(), isControl)) {
        ini.WriteString(section, key, ProtectExchangeText(text));
        if (ini.ValueExists(section, escapedKey)) ini.DeleteKey(section, escapedKey);
        return;
    }
    // For example, "a\nb" is written as "a b" and "a%0Ab".
    ini.WriteString(section, key, ProtectExchangeText(blanked(text)));
    ini.WriteString(section, escapedKey, ProtectExchangeText(escaped(text)));
}

QString ReadExchangeText(const TIniFile& ini, const QString& section, const QString& key,
                         const QString& def) {
    // A missing plain key gives the default, even when an escaped key exists.
    if (!ini.ValueExists(section, key)) return def;
    const QString value = ini.ReadString(section, key, def);
    const QString escapedKey = key + kEscaped;
    if (!ini.ValueExists(section, escapedKey)) return value;
    const QString text = unescaped(ini.ReadString(section, escapedKey, QString()));
    // The escaped form is used only while blanking it gives the plain value. A plain value changed
    // since then wins.
    return blanked(text) == value ? text : value;
}

// Throws EInOutError when the path is not a readable file. Throws the refusal when the file is
// empty or blank, starts with a UTF-16 or UTF-32 byte-order mark, or holds a control byte other
// than tab, LF, CR, FF or 0x1A.
void CheckExchangeText(const QString& path, const QString& refusal) {
    QFile f(path);
    if (!QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly))
        throw platform::EInOutError(QStringLiteral("Cannot open file %1.").arg(path));
    const QByteArray bytes = f.readAll();
    const bool wideText = bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF") ||
                          bytes.startsWith(QByteArray("\x00\x00\xFE\xFF", 4));
    const bool control = std::any_of(bytes.begin(), bytes.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b < 0x20 && b != '\t' && b != '\n' && b != '\r' && b != '\f' && b != 0x1A;
    });
    if (bytes.trimmed().isEmpty() || wideText || control) throw platform::Exception(refusal);
}

// Wraps text in double quotes when it starts or ends with whitespace, or when it is already
// wrapped in a matching pair of quotes: " x" becomes "\" x\"". A lone quote character is left as
// it is.
QString ProtectExchangeText(const QString& text) {
    if (text.isEmpty()) return text;
    const QChar first = text.front();
    const QChar last = text.back();
    const bool padded = first.isSpace() || last.isSpace();
    const bool quoted = text.size() >= 2 && (first == '"' || first == '\'') && last == first;
    return padded || quoted ? QLatin1Char('"') + text + QLatin1Char('"') : text;
}

// A row is a key "<stem> <n>" for any stem, with the stem matched case-insensitively. Only rows up
// to the declared count are kept, sorted. For example, with count 3 and keys "Sieve 1", "Sieve 3",
// "Sieve 05" and "Sieve 4", the result is {1, 3} and the note says 3 declared, 2 held. A count of
// 0 gives no rows and no note.
QList<int> NumberedRows(const TIniFile& ini, const QString& section, const QString& countKey,
                        const QStringList& stems, QStringList& notes) {
    // The count as written: a whole number.
    const QString countText = ini.ReadString(section, countKey, QString());
    bool countOk = false;
    const qlonglong declared = countText.toLongLong(&countOk);

    QSet<int> present;
    for (const QString& key : ini.ReadSection(section))
        for (const QString& stem : stems) {
            // The length test comes first, so key[stem.size()] is always in range.
            if (key.size() <= stem.size() + 1 || !key.startsWith(stem, Qt::CaseInsensitive) ||
                key[stem.size()] != QLatin1Char(' '))
                continue;
            const QString digits = key.mid(stem.size() + 1);
            bool ok = false;
            const int n = digits.toInt(&ok);
            // Only the spelling the readers look up names a row.
            if (ok && n >= 1 && QString::number(n) == digits) present.insert(n);
        }

    QList<int> rows;
    if (countOk && declared > 0) {
        for (const int n : present)
            if (n <= declared) rows.append(n);
        std::sort(rows.begin(), rows.end());
    }
    const QString where = section + QStringLiteral(": ");
    if (!countOk && (!countText.isEmpty() || !present.isEmpty())) {
        notes << where + (countText.isEmpty()
                              ? QStringLiteral("no \"%1\" key; its %2 numbered rows were not read.")
                                    .arg(countKey)
                                    .arg(present.size())
                              : QStringLiteral("\"%1=%2\" is not a count; no rows were read.")
                                    .arg(countKey, countText));
    } else if (countOk && declared < 0) {
        notes << where + QStringLiteral("\"%1=%2\" is not a count; no rows were read.")
                             .arg(countKey, countText);
    } else if (countOk && rows.size() < declared) {
        notes << where + QStringLiteral("the file declares %1 rows and holds %2; %2 were read.")
                             .arg(declared)
                             .arg(rows.size());
    }
    return rows;
}

QString DamagedFileMessage(const QString& path, const QStringList& notes) {
    // With 15 notes, 12 are listed, followed by "... and 3 more."
    constexpr int kShown = 12;
    QStringList lines = notes.mid(0, kShown);
    if (notes.size() > kShown)
        lines << QStringLiteral("... and %1 more.").arg(notes.size() - kShown);
    return QStringLiteral("The file %1 is damaged. What it holds was read; these parts were "
                          "skipped, took their defaults or were brought into range:\n\n%2")
        .arg(QDir::toNativeSeparators(path), lines.join(QLatin1Char('\n')));
}

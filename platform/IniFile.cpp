#include "platform/IniFile.h"

#include "platform/Dates.h"
#include "platform/Exceptions.h"
#include "platform/NumberText.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

namespace {

// Windows-1252 code points for the bytes 0x80..0x9F; the rest is Latin-1.
const char16_t kCp1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                  0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QString decodeText(const QByteArray& bytes) {
    QByteArray data = bytes;
    if (data.startsWith("\xEF\xBB\xBF")) data.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(data);
    if (!utf8.hasError()) return text;
    text.clear();
    text.reserve(data.size());
    for (const char ch : data) {
        const auto b = static_cast<unsigned char>(ch);
        text += (b >= 0x80 && b < 0xA0) ? QChar(kCp1252High[b - 0x80]) : QChar(b);
    }
    return text;
}

bool isSectionHeader(const QString& line, QString* name = nullptr) {
    const QString t = line.trimmed();
    if (!t.startsWith('[')) return false;
    const qsizetype close = t.indexOf(']');
    if (close < 0) return false;
    if (name) *name = t.mid(1, close - 1).trimmed();
    return true;
}

// Key name of a "key=value" line; empty for comments and other lines.
QString keyOf(const QString& line) {
    const QString t = line.trimmed();
    if (t.isEmpty() || t.startsWith(';')) return {};
    const qsizetype eq = t.indexOf('=');
    if (eq <= 0) return {};
    return t.left(eq).trimmed();
}

QString valueOf(const QString& line) {
    const qsizetype eq = line.indexOf('=');
    QString v = line.mid(eq + 1).trimmed();
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.mid(1, v.size() - 2);
    return v;
}

} // namespace

TIniFile::TIniFile(const QString& fileName) : fileName_(fileName) {
    load();
}

TIniFile::~TIniFile() {
    if (!dirty_) return;
    try {
        UpdateFile();
    } catch (...) {
        // Nothing can be reported from here; UpdateFile() is how callers see failures.
    }
}

void TIniFile::load() {
    QFile f(fileName_);
    if (!f.open(QIODevice::ReadOnly)) return;
    const QString text = decodeText(f.readAll());
    for (QString line : text.split('\n')) {
        if (line.endsWith('\r')) line.chop(1);
        lines_.push_back(line);
    }
    while (!lines_.empty() && lines_.back().isEmpty())
        lines_.pop_back();
}

int TIniFile::findSection(const QString& section) const {
    const QString wanted = section.trimmed();
    QString name;
    for (size_t i = 0; i < lines_.size(); ++i)
        if (isSectionHeader(lines_[i], &name) && name.compare(wanted, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

int TIniFile::sectionEnd(int headerLine) const {
    int i = headerLine + 1;
    while (i < static_cast<int>(lines_.size()) && !isSectionHeader(lines_[i]))
        ++i;
    return i;
}

int TIniFile::findKey(int headerLine, const QString& key) const {
    const QString wanted = key.trimmed();
    const int end = sectionEnd(headerLine);
    for (int i = headerLine + 1; i < end; ++i)
        if (keyOf(lines_[i]).compare(wanted, Qt::CaseInsensitive) == 0 && !wanted.isEmpty())
            return i;
    return -1;
}

const QString* TIniFile::rawValue(const QString& section, const QString& key) const {
    const int s = findSection(section);
    if (s < 0) return nullptr;
    const int k = findKey(s, key);
    return k < 0 ? nullptr : &lines_[k];
}

QString TIniFile::ReadString(const QString& section, const QString& key, const QString& def) const {
    const QString* line = rawValue(section, key);
    return line ? valueOf(*line) : def;
}

int32_t TIniFile::ReadInteger(const QString& section, const QString& key, int32_t def) const {
    const QString* line = rawValue(section, key);
    return line ? numtext::toIntDef(valueOf(*line), def) : def;
}

double TIniFile::ReadFloat(const QString& section, const QString& key, double def) const {
    const QString* line = rawValue(section, key);
    double v = def;
    if (line && numtext::tryParse(valueOf(*line), v)) return v;
    return def;
}

bool TIniFile::ReadBool(const QString& section, const QString& key, bool def) const {
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

double TIniFile::ReadDate(const QString& section, const QString& key, double def) const {
    const QString* line = rawValue(section, key);
    double v = def;
    if (line && dates::tryTextToDate(valueOf(*line), v)) return std::trunc(v);
    return def;
}

double TIniFile::ReadDateTime(const QString& section, const QString& key, double def) const {
    const QString* line = rawValue(section, key);
    double v = def;
    if (line && dates::tryTextToDate(valueOf(*line), v)) return v;
    return def;
}

void TIniFile::WriteString(const QString& section, const QString& key, const QString& value) {
    QString v = value;
    v.replace(QLatin1String("\r\n"), QLatin1String(" "));
    v.replace('\r', ' ');
    v.replace('\n', ' ');
    const QString line = key.trimmed() + '=' + v;
    dirty_ = true;
    int s = findSection(section);
    if (s < 0) {
        lines_.push_back('[' + section.trimmed() + ']');
        lines_.push_back(line);
        return;
    }
    const int k = findKey(s, key);
    if (k >= 0) {
        lines_[k] = line;
        return;
    }
    // After the section's last non-blank line.
    int at = sectionEnd(s);
    while (at - 1 > s && lines_[at - 1].trimmed().isEmpty())
        --at;
    lines_.insert(lines_.begin() + at, line);
}

void TIniFile::WriteInteger(const QString& section, const QString& key, int32_t value) {
    WriteString(section, key, QString::number(value));
}

void TIniFile::WriteFloat(const QString& section, const QString& key, double value) {
    WriteString(section, key, numtext::formatGeneral(value));
}

void TIniFile::WriteBool(const QString& section, const QString& key, bool value) {
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void TIniFile::WriteDate(const QString& section, const QString& key, double value) {
    WriteString(section, key, dates::dateToText(value));
}

void TIniFile::WriteDateTime(const QString& section, const QString& key, double value) {
    WriteString(section, key, dates::dateTimeToText(value));
}

bool TIniFile::SectionExists(const QString& section) const {
    return findSection(section) >= 0;
}

bool TIniFile::ValueExists(const QString& section, const QString& key) const {
    return rawValue(section, key) != nullptr;
}

QStringList TIniFile::ReadSections() const {
    QStringList out;
    QString name;
    for (const QString& line : lines_)
        if (isSectionHeader(line, &name)) out << name;
    return out;
}

QStringList TIniFile::ReadSection(const QString& section) const {
    QStringList out;
    const int s = findSection(section);
    if (s < 0) return out;
    const int end = sectionEnd(s);
    for (int i = s + 1; i < end; ++i) {
        const QString k = keyOf(lines_[i]);
        if (!k.isEmpty()) out << k;
    }
    return out;
}

void TIniFile::EraseSection(const QString& section) {
    for (int s = findSection(section); s >= 0; s = findSection(section)) {
        lines_.erase(lines_.begin() + s, lines_.begin() + sectionEnd(s));
        dirty_ = true;
    }
}

void TIniFile::DeleteKey(const QString& section, const QString& key) {
    const int s = findSection(section);
    if (s < 0) return;
    const int k = findKey(s, key);
    if (k < 0) return;
    lines_.erase(lines_.begin() + k);
    dirty_ = true;
}

void TIniFile::UpdateFile() {
    if (!dirty_) return;
    QByteArray out;
    for (const QString& line : lines_)
        out += line.toUtf8() + "\r\n";
    QSaveFile f(fileName_);
    if (!f.open(QIODevice::WriteOnly) || f.write(out) != out.size() || !f.commit())
        throw platform::Exception(QStringLiteral("Unable to write to ") + fileName_);
    dirty_ = false;
}

/*
 * Reads and writes INI-style settings files while keeping every line as it was read, so comments,
 * blank lines and key order survive a rewrite. On load, the lines before the first header become a
 * preamble, and the rest are split into sections of raw lines. Case-folded maps point at the first
 * section of each name and at the first line of each key. Reads parse values out of those lines on
 * demand. Writes edit the lines in place and mark the object dirty, and UpdateFile or the
 * destructor writes the whole text back.
 */
#include "platform/IniFile.h"

#include "platform/Dates.h"
#include "platform/Exceptions.h"
#include "platform/NumberText.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <algorithm>

namespace {

// Windows-1252 code points for the bytes 0x80..0x9F; the rest is Latin-1.
const char16_t kCp1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                  0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// After a leading byte order mark is dropped, text that decodes without a UTF-8 error is taken as
// UTF-8. Anything else is decoded byte by byte as Windows-1252, so the encoding never stops a file
// from loading.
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

// The name is the text between '[' and the first ']', trimmed, and anything after ']' is ignored,
// so '[ Main ] ; x' is the section Main. A '[' with no ']' is an ordinary line.
bool isSectionHeader(const QString& line, QString* name = nullptr) {
    const QStringView t = QStringView(line).trimmed();
    if (!t.startsWith('[')) return false;
    const qsizetype close = t.indexOf(']');
    if (close < 0) return false;
    if (name) *name = t.mid(1, close - 1).trimmed().toString();
    return true;
}

// Key name of a "key=value" line; empty for comments and other lines.
QStringView keyView(const QString& line) {
    const QStringView t = QStringView(line).trimmed();
    if (t.isEmpty() || t.startsWith(';')) return {};
    const qsizetype eq = t.indexOf('=');
    // A position of 0 means the line starts with '=', so it has no key.
    if (eq <= 0) return {};
    return t.left(eq).trimmed();
}

QString keyOf(const QString& line) {
    return keyView(line).toString();
}

// This is only called on lines that have a key, so eq is at least 1. One pair of matching quotes
// around the whole value is stripped: k = "a b" gives a b, while a value that opens with " and
// closes with ' keeps both quotes.
QString valueOf(const QString& line) {
    const qsizetype eq = line.indexOf('=');
    QString v = line.mid(eq + 1).trimmed();
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.mid(1, v.size() - 2);
    return v;
}

QString fold(const QString& name) {
    return name.trimmed().toCaseFolded();
}

} // namespace

// Maps each case-folded key to the index of its line. Only the first of duplicate keys is indexed,
// so that line is the one reads and writes reach. The map must be rebuilt whenever lines shift.
void TIniFile::Section::indexKeys() {
    keys.clear();
    keys.reserve(static_cast<qsizetype>(lines.size()));
    for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
        const QStringView k = keyView(lines[i]);
        if (k.isEmpty()) continue;
        const QString folded = k.toString().toCaseFolded();
        if (!keys.contains(folded)) keys.insert(folded, i);
    }
}

TIniFile::TIniFile(const QString& fileName) : fileName_(fileName) {
    load();
}

// Unsaved changes are written on destruction, but any error is swallowed here. A file without a
// name is never written.
TIniFile::~TIniFile() {
    if (!dirty_ || fileName_.isEmpty()) return;
    try {
        UpdateFile();
    } catch (...) {
        // Nothing can be reported from here; UpdateFile() is how callers see failures.
    }
}

// If the file does not open, the object starts empty, as for a new file. Lines end at LF, CR or CR
// LF, and a CR LF pair counts as one ending.
void TIniFile::load() {
    QFile f(fileName_);
    if (!f.open(QIODevice::ReadOnly)) return;
    const QString text = decodeText(f.readAll());
    std::vector<QString> lines;
    for (qsizetype at = 0; at < text.size();) {
        qsizetype end = at;
        while (end < text.size() && text[end] != '\n' && text[end] != '\r')
            ++end;
        lines.push_back(text.mid(at, end - at));
        if (end < text.size() && text[end] == '\r' && end + 1 < text.size() &&
            text[end + 1] == '\n')
            ++end;
        at = end + 1;
    }
    // Empty lines at the very end are not kept, so a rewritten file ends with its last non-empty
    // line.
    while (!lines.empty() && lines.back().isEmpty())
        lines.pop_back();

    QString name;
    // Lines before the first section header form the preamble, which is written back first,
    // unchanged.
    for (QString& line : lines) {
        if (isSectionHeader(line, &name)) {
            sections_.push_back({std::move(line), name.toCaseFolded(), {}, {}});
        } else if (sections_.empty()) {
            preamble_.push_back(std::move(line));
        } else {
            sections_.back().lines.push_back(std::move(line));
        }
    }
    for (Section& s : sections_)
        s.indexKeys();
    indexSections();
}

// Sections with the same folded name all keep their place in the text. The index points only at
// the first, so later ones are never read or written by name.
void TIniFile::indexSections() {
    sectionIndex_.clear();
    for (int i = 0; i < static_cast<int>(sections_.size()); ++i)
        if (!sectionIndex_.contains(sections_[i].folded))
            sectionIndex_.insert(sections_[i].folded, i);
}

TIniFile::Section* TIniFile::findSection(const QString& section) {
    const auto it = sectionIndex_.constFind(fold(section));
    return it == sectionIndex_.constEnd() ? nullptr : &sections_[*it];
}

const TIniFile::Section* TIniFile::findSection(const QString& section) const {
    const auto it = sectionIndex_.constFind(fold(section));
    return it == sectionIndex_.constEnd() ? nullptr : &sections_[*it];
}

// The returned pointer points into the section's lines and is valid only until the next change. An
// empty or blank key never matches.
const QString* TIniFile::rawValue(const QString& section, const QString& key) const {
    const Section* s = findSection(section);
    if (!s) return nullptr;
    const QString wanted = fold(key);
    if (wanted.isEmpty()) return nullptr;
    const auto it = s->keys.constFind(wanted);
    return it == s->keys.constEnd() ? nullptr : &s->lines[*it];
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

// Any stored integer other than 0 reads as true. The default is passed through as 1 or 0.
bool TIniFile::ReadBool(const QString& section, const QString& key, bool def) const {
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

// The time part is cut off toward zero: 1899-12-29 06:00, stored as -1.25, reads as -1.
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

// Line breaks in the value become spaces so the value stays on one line; a, CR LF, b is written as
// a b. An existing key's line is replaced whole, and the key keeps the case passed here.
void TIniFile::WriteString(const QString& section, const QString& key, const QString& value) {
    QString v = value;
    v.replace(QLatin1String("\r\n"), QLatin1String(" "));
    v.replace('\r', ' ');
    v.replace('\n', ' ');
    const QString line = key.trimmed() + '=' + v;
    dirty_ = true;
    Section* s = findSection(section);
    // An unknown section is added at the end of the file, with this key as its only line.
    if (!s) {
        const QString name = section.trimmed();
        sections_.push_back({'[' + name + ']', name.toCaseFolded(), {line}, {}});
        sections_.back().indexKeys();
        sectionIndex_.insert(sections_.back().folded, static_cast<int>(sections_.size()) - 1);
        return;
    }
    const QString wanted = fold(key);
    // An empty key is never looked up, so each such write adds another unindexed line.
    const auto it = wanted.isEmpty() ? s->keys.constEnd() : s->keys.constFind(wanted);
    if (it != s->keys.constEnd()) {
        s->lines[*it] = line;
        return;
    }
    // After the section's last non-blank line; only blank lines move down, so
    // no indexed key changes its place.
    int at = static_cast<int>(s->lines.size());
    while (at > 0 && s->lines[at - 1].trimmed().isEmpty())
        --at;
    s->lines.insert(s->lines.begin() + at, line);
    if (!wanted.isEmpty()) s->keys.insert(wanted, at);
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
    return findSection(section) != nullptr;
}

bool TIniFile::ValueExists(const QString& section, const QString& key) const {
    return rawValue(section, key) != nullptr;
}

// Names come from re-reading each header, so they keep their written case. Duplicate sections
// appear once per header.
QStringList TIniFile::ReadSections() const {
    QStringList out;
    QString name;
    for (const Section& s : sections_)
        if (isSectionHeader(s.header, &name)) out << name;
    return out;
}

QStringList TIniFile::ReadSection(const QString& section) const {
    QStringList out;
    const Section* s = findSection(section);
    if (!s) return out;
    for (const QString& line : s->lines) {
        const QString k = keyOf(line);
        if (!k.isEmpty()) out << k;
    }
    return out;
}

// Removes every section whose name folds to the same text, duplicates included. The index is then
// rebuilt because the positions have shifted.
void TIniFile::EraseSection(const QString& section) {
    const QString wanted = fold(section);
    const auto gone = std::remove_if(sections_.begin(), sections_.end(),
                                     [&](const Section& s) { return s.folded == wanted; });
    if (gone == sections_.end()) return;
    sections_.erase(gone, sections_.end());
    indexSections();
    dirty_ = true;
}

// Only the first line for the key is removed. After re-indexing, a duplicate further down becomes
// the line that is read.
void TIniFile::DeleteKey(const QString& section, const QString& key) {
    Section* s = findSection(section);
    if (!s) return;
    const QString wanted = fold(key);
    const auto it = wanted.isEmpty() ? s->keys.constEnd() : s->keys.constFind(wanted);
    if (it == s->keys.constEnd()) return;
    s->lines.erase(s->lines.begin() + *it);
    s->indexKeys();
    dirty_ = true;
}

// The output is always UTF-8 with CR LF line endings and no byte order mark, whatever encoding the
// file was read in.
QByteArray TIniFile::Text() const {
    QByteArray out;
    const auto put = [&out](const QString& line) {
        out += line.toUtf8();
        out += "\r\n";
    };
    for (const QString& line : preamble_)
        put(line);
    for (const Section& s : sections_) {
        put(s.header);
        for (const QString& line : s.lines)
            put(line);
    }
    return out;
}

// With NewOnly, the open fails when the path already exists or is a link, and that case returns
// false. Other open failures throw, and so does a short write, after the partly written file is
// removed.
bool TIniFile::WriteNewFile(const QString& path) const {
    const QByteArray out = Text();
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        const QFileInfo info(path);
        if (info.exists() || info.isSymLink()) return false;
        throw platform::EInOutError(
            QStringLiteral("Cannot create file %1: %2.").arg(path, f.errorString()));
    }
    if (f.write(out) != out.size() || !f.flush()) {
        const QString cause = f.errorString();
        f.close();
        f.remove();
        throw platform::EInOutError(QStringLiteral("Cannot write file %1: %2.").arg(path, cause));
    }
    f.close();
    return true;
}

// QSaveFile writes to a temporary file and replaces the target only on commit, so a failed write
// leaves the old file whole. dirty_ then stays set, so the destructor tries again.
void TIniFile::UpdateFile() {
    if (!dirty_) return;
    if (fileName_.isEmpty())
        throw platform::Exception(QStringLiteral("Unable to write a file without a name."));
    const QByteArray out = Text();
    QSaveFile f(fileName_);
    if (!f.open(QIODevice::WriteOnly) || f.write(out) != out.size() || !f.commit())
        throw platform::Exception(QStringLiteral("Unable to write to ") + fileName_);
    dirty_ = false;
}

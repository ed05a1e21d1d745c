#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

// An INI text file read and written the way Windows profile files are:
// section and key names match without case (first match wins), values are
// trimmed and lose one pair of enclosing quotes, a written key replaces the
// old one where it stands or is appended at the end of its section, lines end
// in CR LF (CR LF, LF or a lone CR end a line when read). Files are written as
// UTF-8 and read as UTF-8, or Windows-1252 when the bytes are not valid UTF-8.
// Sections and keys are indexed when the file is loaded, so that a lookup
// never scans the file.
//
// Changes are kept in memory; UpdateFile() writes them (and throws on
// failure); the destructor writes what is left unwritten, silently.
class TIniFile {
public:
    // An empty file in memory: nothing is written unless WriteNewFile() is called.
    TIniFile() = default;
    explicit TIniFile(const QString& fileName);
    ~TIniFile();
    TIniFile(const TIniFile&) = delete;
    TIniFile& operator=(const TIniFile&) = delete;

    const QString& FileName() const { return fileName_; }

    QString ReadString(const QString& section, const QString& key, const QString& def) const;
    int32_t ReadInteger(const QString& section, const QString& key, int32_t def) const;
    // Regional number format; a value that is no number gives def.
    double ReadFloat(const QString& section, const QString& key, double def) const;
    // An integer value, non-zero is true; anything else gives def.
    bool ReadBool(const QString& section, const QString& key, bool def) const;
    double ReadDate(const QString& section, const QString& key, double def) const;
    double ReadDateTime(const QString& section, const QString& key, double def) const;

    // A value never holds a line break: CR and LF are written as blanks.
    void WriteString(const QString& section, const QString& key, const QString& value);
    void WriteInteger(const QString& section, const QString& key, int32_t value);
    void WriteFloat(const QString& section, const QString& key, double value);
    void WriteBool(const QString& section, const QString& key, bool value);
    void WriteDate(const QString& section, const QString& key, double value);
    void WriteDateTime(const QString& section, const QString& key, double value);

    bool SectionExists(const QString& section) const;
    bool ValueExists(const QString& section, const QString& key) const;
    QStringList ReadSections() const;
    QStringList ReadSection(const QString& section) const; // key names
    void EraseSection(const QString& section);
    void DeleteKey(const QString& section, const QString& key);

    // Writes the file when it changed; throws platform::Exception on failure.
    void UpdateFile();

    // The text as the file holds it: UTF-8, CR LF line ends.
    QByteArray Text() const;

    // Writes the text as a new file at `path`, for scratch files: never into
    // an existing file nor through a link, and without forcing it to disk.
    // False when a file or a link (dangling or not) has that name already;
    // throws platform::EInOutError naming the system's cause for any other
    // failure (nothing is left behind then).
    bool WriteNewFile(const QString& path) const;

private:
    // One section: its header line as read and the lines under it, with its
    // keys indexed by their case-folded names (the first line of a key wins).
    struct Section {
        QString header;
        QString folded; // the section's name, trimmed and case-folded
        std::vector<QString> lines;
        QHash<QString, int> keys; // folded key name -> index in lines
        void indexKeys();
    };

    void load();
    Section* findSection(const QString& section);
    const Section* findSection(const QString& section) const;
    const QString* rawValue(const QString& section, const QString& key) const;
    void indexSections();

    QString fileName_;
    std::vector<QString> preamble_;    // lines before the first section
    std::vector<Section> sections_;    // in file order
    QHash<QString, int> sectionIndex_; // folded name -> first section of that name
    bool dirty_ = false;
};
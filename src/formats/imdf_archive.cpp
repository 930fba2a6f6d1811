/*
 * Finds the one unit.geojson in a ZIP archive, unpacks it and, when its text mentions level ids,
 * reads the level.geojson from the same folder. A failure before the units are in hand sets
 * `problem` and leaves `units` empty. A failure after that only adds a note, so the units still
 * come back, with `levels` empty. Both searches of the entries pass over folders and macOS extras
 * by the same test.
 */
#include "imdf_archive.h"

#include <algorithm>

#include "letter_case.h"
#include "quoted_text.h"
#include "zip_archive.h"

namespace sensor_layout {
namespace {

// The part of an entry's name after its last folder.
std::string_view fileName(std::string_view name) {
    const std::size_t slash = name.find_last_of('/');
    return slash == std::string_view::npos ? name : name.substr(slash + 1);
}

// Whether an entry is the venue's, not a folder or what an archiver adds:
// macOS's copies of files' attributes under __MACOSX/ and in "._" files.
bool venueFile(std::string_view name) {
    // The empty test comes first because back() needs a character to read.
    if (name.empty() || name.back() == '/') return false;
    if (name.substr(0, 9) == "__MACOSX/") return false;
    return fileName(name).substr(0, 2) != "._";
}

}  // namespace

ImdfArchive readImdfArchive(std::string_view bytes, std::size_t most) {
    ImdfArchive read;
    const ZipArchive archive = readZipArchive(bytes);
    if (!archive.problem.empty()) {
        read.problem = "the ZIP archive " + archive.problem;
        return read;
    }
    // These point into archive.entries, which is const and lives until the function returns.
    std::vector<const ZipEntry*> units;
    for (const ZipEntry& entry : archive.entries) {
        if (venueFile(entry.name) && sameButCase(fileName(entry.name), "unit.geojson"))
            units.push_back(&entry);
    }
    if (units.empty()) {
        read.problem =
            "it is a ZIP archive with no unit.geojson, where an IMDF archive holds its rooms: give an IMDF "
            "archive, a GeoJSON file or a DXF drawing";
        return read;
    }
    if (units.size() > 1) {
        read.problem = "it is a ZIP archive of " + std::to_string(units.size()) + " venues (" +
                       quotedText(units[0]->name, false) + ", " + quotedText(units[1]->name, false) +
                       (units.size() > 2 ? "..." : "") + "): unzip it and give one venue's unit.geojson";
        return read;
    }
    const ZipEntry& unitEntry = *units.front();
    ZipContent unitText = zipEntryBytes(bytes, unitEntry, most);
    if (!unitText.problem.empty()) {
        read.problem = "its " + quotedText(unitEntry.name, false) + " cannot be read: " + unitText.problem;
        return read;
    }
    // Moved in before the levels are looked for, so that every return from here on gives the
    // units.
    read.units = std::move(unitText.bytes);
    // The level file beside the units names the levels they lie on by id.
    if (read.units.find("\"level_id\"") == std::string::npos) return read;
    // The folder keeps its slash and is empty at the archive's root: "Venue/unit.geojson" (18
    // characters) less "unit.geojson" (12) leaves "Venue/".
    const std::string_view folder =
        std::string_view(unitEntry.name).substr(0, unitEntry.name.size() - fileName(unitEntry.name).size());
    const ZipEntry* levelEntry = nullptr;
    for (const ZipEntry& entry : archive.entries) {
        const std::string_view name = entry.name;
        // Only a file directly in the folder passes the length test: "Venue/old/level.geojson" has
        // 17 characters after "Venue/", but its file name has 13.
        if (venueFile(name) && name.substr(0, folder.size()) == folder &&
            name.size() - folder.size() == fileName(name).size() &&
            sameButCase(fileName(name), "level.geojson"))
            levelEntry = &entry;
    }
    if (levelEntry == nullptr) {
        read.notes.push_back(
            "the archive holds no level.geojson beside its units: each level is named by its id");
        return read;
    }
    const std::string shown = quotedText(levelEntry->name, false);
    ZipContent levelText = zipEntryBytes(bytes, *levelEntry, most);
    ImdfLevels levels;
    // A failure to unpack is put in levels.problem too, so that one test below answers for both it
    // and text that cannot be read as levels.
    if (levelText.problem.empty()) {
        levels = readImdfLevels(levelText.bytes);
    } else {
        levels.problem = levelText.problem;
    }
    if (!levels.problem.empty()) {
        read.notes.push_back("the archive's levels " + shown + " are not read: " + levels.problem +
                             "; each level is named by its id");
        return read;
    }
    read.notes.push_back("levels are named by the archive's " + shown + ", by their ordinals");
    read.levels = std::move(levels.levels);
    return read;
}

}  // namespace sensor_layout

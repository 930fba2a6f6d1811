/*
 * Streams a level collection's JSON through a handler that knows where it is only by its nesting
 * depth and the last key met. Each feature's values gather in fields that are cleared when the
 * feature opens and become one level when it closes. The levels are handed over only when the
 * whole text was read and its top-level type is FeatureCollection, so a broken file gives a
 * problem and not a partial list.
 */
#include "imdf_levels.h"

#include <cstdint>
#include <optional>

#include "indoor_levels.h"
#include "json_events.h"

namespace sensor_layout {
namespace {

// Reads features' "id", "properties"."ordinal", and "properties"."name"
// and "short_name" (a string or strings by language), passing over the
// rest as it streams past.
class LevelHandler : public JsonEvents {
public:
    std::vector<ImdfLevel> levels;
    // Judged only after the read, since "type" may stand before or after "features" in the
    // collection.
    bool collection = false;

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    // Integers take the same path as other numbers, so that an ordinal of 2 and one of 2.0 give
    // the same text.
    bool integer(std::int64_t value) override { return number(static_cast<double>(value)); }
    bool unsignedInteger(std::uint64_t value) override { return number(static_cast<double>(value)); }
    bool number(double value) override {
        // Only a JSON number sets the ordinal; a null or a string leaves it empty.
        if (depth_ == 4 && inProperties_ && key_ == "ordinal") ordinal_ = levelOfNumber(value);
        return true;
    }
    bool keepsString() override { return wanted(); }
    bool string(std::string& value) override {
        if (!wanted()) return true;
        if (depth_ == 1 && key_ == "type") collection = value == "FeatureCollection";
        if (depth_ == 3 && key_ == "id") id_ = value;
        // wanted() has already required inProperties_ at this depth, so depth and key are enough
        // here.
        const bool name = depth_ == 4 && (key_ == "name" || key_ == "short_name");
        const bool byLanguage = depth_ == 5 && (nameKey_ == "name" || nameKey_ == "short_name");
        if (name || byLanguage) {
            const std::string& which = name ? key_ : nameKey_;
            // With {"de": "EG", "en": "Ground", "fr": "RDC"} the slot holds "EG", then "Ground",
            // and "RDC" is passed over. The flag keeps a second "en" from replacing the first.
            std::optional<std::string>& slot = which == "short_name" ? shortName_ : name_;
            // English first, else the first language given.
            if (!slot || (byLanguage && key_ == "en" && !english_[which == "short_name"])) {
                slot = value;
                if (byLanguage && key_ == "en") english_[which == "short_name"] = true;
            }
        }
        return true;
    }
    bool key(std::string& name) override {
        key_ = name;
        return true;
    }
    bool startObject() override { return open(); }
    bool startArray() override { return open(); }
    bool endObject() override { return close(); }
    bool endArray() override { return close(); }

private:
    // Depths: 1 the collection, 2 its features array, 3 a feature, 4 its
    // properties, 5 a name by language.
    bool wanted() const {
        return (depth_ == 1 && key_ == "type") || (depth_ == 3 && key_ == "id") ||
               (depth_ == 4 && inProperties_ && (key_ == "name" || key_ == "short_name")) ||
               (depth_ == 5 && (nameKey_ == "name" || nameKey_ == "short_name"));
    }
    bool open() {
        ++depth_;
        // key_ still holds the key met before this bracket, so it names the value being entered.
        if (depth_ == 2) inFeatures_ = key_ == "features";
        // Cleared for each feature, or one without an ordinal or a name would take the previous
        // feature's.
        if (depth_ == 3 && inFeatures_) {
            id_.clear();
            ordinal_.clear();
            name_.reset();
            shortName_.reset();
            english_[0] = english_[1] = false;
        }
        if (depth_ == 4) inProperties_ = key_ == "properties";
        // Kept apart because the language codes inside the object overwrite key_.
        if (depth_ == 5) nameKey_ = inProperties_ ? key_ : "";
        return true;
    }
    bool close() {
        // depth_ is lowered last, so these tests see the depth of what is closing. A feature
        // without a string id gives no level, as units could not refer to it.
        if (depth_ == 3 && inFeatures_ && !id_.empty()) {
            levels.push_back({id_, ordinal_, shortName_.value_or(name_.value_or(""))});
        }
        if (depth_ == 5) nameKey_.clear();
        if (depth_ == 4) inProperties_ = false;
        --depth_;
        return true;
    }

    int depth_ = 0;
    bool inFeatures_ = false;
    bool inProperties_ = false;
    std::string key_;
    std::string nameKey_;
    std::string id_;
    std::string ordinal_;
    std::optional<std::string> name_;
    std::optional<std::string> shortName_;
    bool english_[2] = {false, false};  // name, short name
};

}  // namespace

ImdfLevels readImdfLevels(std::string_view text) {
    LevelHandler read;
    const JsonRead json = readJson(text, read);
    ImdfLevels result;
    // Bad JSON is reported first: a read that stopped early may not have reached the type.
    if (json.end != JsonEnd::Read) {
        result.problem = "it is not valid JSON (a mistake near byte " + std::to_string(json.byte) + ")";
    } else if (!read.collection) {
        result.problem = "it is not a GeoJSON FeatureCollection";
    } else {
        result.levels = std::move(read.levels);
    }
    return result;
}

}  // namespace sensor_layout

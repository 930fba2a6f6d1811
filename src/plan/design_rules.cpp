#include "design_rules.h"

#include <algorithm>
#include <array>

#include "letter_case.h"

namespace sensor_layout {
namespace {

// Only figures two public texts state alike are here; the standards say
// more than the distance (corridors, sloping and high ceilings, clearances
// from walls and fittings), which stays the designer's.
constexpr std::array<DesignRule, 3> kRules{{
    {"bs5839-1:smoke", "7.5m",
     "BS 5839-1, smoke detectors under flat ceilings: no point farther than 7.5 m from one",
     "Worthing Borough Council, Technical Guidance Note 22 (Automatic fire detection and alarm systems to "
     "BS 5839 Part 1); LWF, Siting of fire alarm detectors (2016)"},
    {"bs5839-1:heat", "5.3m",
     "BS 5839-1, heat detectors under flat ceilings: no point farther than 5.3 m from one",
     "Worthing Borough Council, Technical Guidance Note 22 (Automatic fire detection and alarm systems to "
     "BS 5839 Part 1); LWF, Siting of fire alarm detectors (2016)"},
    {"nfpa72:smoke", "21ft",
     "NFPA 72 (2016) 17.7.3.2.3.1, smoke detectors on smooth ceilings: every point within 0.7 x 30 ft = 21 "
     "ft "
     "of one",
     "firealarmsonline.com, Smoke detector spacing with beams (2019); EC&M, Spacing criteria: how ceiling "
     "type affects heat and smoke detector placement"},
}};

}  // namespace

std::span<const DesignRule> designRules() { return kRules; }

const DesignRule* designRule(std::string_view name) {
    const std::string wanted = asciiLowered(name);
    const auto found = std::find_if(kRules.begin(), kRules.end(),
                                    [&](const DesignRule& rule) { return rule.name == wanted; });
    return found == kRules.end() ? nullptr : &*found;
}

std::string designRulesText() {
    std::string text;
    for (const DesignRule& rule : kRules) {
        text += std::string(rule.name) + ": --radius " + std::string(rule.reach) + "\n  " +
                std::string(rule.shown) + "\n  as stated by " + std::string(rule.source) + "\n";
    }
    text +=
        "cone:H,A[,h]: --radius (H - h) tan A\n"
        "  a presence or motion sensor mounted at the height H whose view is a cone of half-angle A degrees "
        "covers a disc of that radius on a working plane at the height h (0 unless given): "
        "cone:2.8m,45,0.8m\n";
    return text;
}

}  // namespace sensor_layout

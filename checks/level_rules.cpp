// The twelve levels as docs/levels.md lists them, one row each: the level object is where the
// controller looks for it, its record says how it is played, its ring course runs from the
// first ring to its end, and each mechanic it lists is there, switched on or opened by
// something a player can reach.
#include <algorithm>
#include <cstdio>
#include <set>

#include "checks/scene_names.h"
#include "checks/shipped_data_checks.h"
#include "gameplay/gameplay_controller.h"

namespace sky::checks {
namespace {

using namespace names;

/// How a level's ring course ends: the last ring completes the level, opens a landing zone,
/// or opens a group of fly-through checkpoints.
enum class Course { None, LastRing, Landing, Checkpoints };
// Aeroplane marks a flight level. The other three are ground vehicles, for which checkBasics()
// also demands parking spots and the matching usesBus, usesCar or usesTrailer flag.
enum class Vehicle { Aeroplane, Bus, Car, Trailer };

/// A mechanic: at least `count` components of `type` in the level (on the object `object`,
/// when given).
struct Mechanic {
    // The component type name, as componentsBelow() looks it up.
    const char* type;
    // A minimum, not an exact number: four boats satisfy a count of 3.
    int count = 1;
    // Empty means that the whole level is searched. Otherwise the object is found by name within
    // the level and only components from there down are counted, so a waypoint component elsewhere
    // does not stand in for the one under "PassengerWaypoints".
    const char* object = "";
};

struct LevelRow {
    // Used directly as an index into the controller's levelObjects and levelConfigs, so level 1 is
    // entry 1 and both lists need an entry 0 in front of it. It also forms the names "Level_N" and
    // "Level_N_Obstacles".
    int level;
    Vehicle vehicle;
    int rings;  ///< rings on the course from the first ring to its end
    Course course;
    bool obstacles;  ///< has a Level_N_Obstacles tree switched with it
    // When empty, levelRules() creates no mechanics rule for the level, as for levels 1, 6 and 12.
    std::vector<Mechanic> mechanics;
};

// clang-format off
const LevelRow kLevels[] = {
    {1, Vehicle::Aeroplane, 5, Course::LastRing, true, {}},
    {2, Vehicle::Aeroplane, 4, Course::LastRing, true, {{kHintLine}, {kWater}, {kBoat, 2}}},
    {3, Vehicle::Bus, 0, Course::None, true, {{kPassengers}, {kWaypoints, 1, "PassengerWaypoints"}, {kRespawnZone},
        {kBezierPath, 1, "Cutscene"}, {kLookAt, 1, "Cutscene"}, {kRoadsideCharacter, 4}}},
    {4, Vehicle::Aeroplane, 10, Course::Landing, true, {{kWarningZone}}},
    {5, Vehicle::Aeroplane, 9, Course::Landing, true, {{kBoat, 3}, {kPlaneZone}}},
    {6, Vehicle::Aeroplane, 20, Course::Landing, true, {}},
    {7, Vehicle::Aeroplane, 20, Course::Checkpoints, true, {{kPathFollower, 2}, {kSpeedZone}, {kTrafficPause}, {kTrafficAvoid}, {kWarningZone}}},
    {8, Vehicle::Trailer, 0, Course::None, false, {{kWarningZone}, {kRing, 1, "ForestClearing"}, {kRoadsideCharacter, 2}}},
    {9, Vehicle::Car, 0, Course::None, true, {{kPassengers}, {kWaypoints, 1, "PassengerWaypoints"}, {kWarningZone}, {kFareDialog},
        {kRoadsideCharacter, 2}}},
    {10, Vehicle::Aeroplane, 9, Course::LastRing, true, {{kTimer}, {kBezierPath}, {kLookAt}}},
    {11, Vehicle::Aeroplane, 9, Course::Landing, true, {{kFlipBook}, {kShowHide}}},
    {12, Vehicle::Aeroplane, 19, Course::Landing, true, {}},
};
// clang-format on

/// Reports for one level: the level file, inside the scene that builds it.
struct LevelReport {
    // The view and the error list are held by reference, so a report must not outlive the check it
    // was made for. levelRules() builds a new one for each run of a rule.
    const SceneView& view;
    int level;
    std::string rule;
    std::vector<std::string>& errors;
    // Returning void lets the checks write "return report(...)" to report and stop in one
    // statement. The object may be null when there is none to name.
    void operator()(const SceneObject* at, const std::string& text) const {
        char file[32];
        // The level is padded to two digits, so level 3 gives "levels/level_03.json". That is 20
        // characters and fits the buffer with its terminator; snprintf would cut a longer name
        // short rather than write past the end.
        std::snprintf(file, sizeof file, "levels/level_%02d.json", level);
        errors.push_back(std::string(file) + " in " + view.message(at, text, rule));
    }
};

// The scene path has no padding, unlike the file name: level 3 is /Levels/Level_3. The result is
// null when the level is missing, and callers must test it.
SceneObject* levelObject(const SceneView& view, int level) {
    return view.world().findByPath("/Levels/Level_" + std::to_string(level));
}

// Searches depth first, beginning with the starting object itself, so from is returned when it
// already has the name. If several objects share the name, the first in child order wins. The
// result is null when there is none.
SceneObject* findBelow(SceneObject& from, const std::string& name) {
    if (from.name() == name)
        return &from;
    for (auto* c : from.children()) {
        if (auto* f = findBelow(*c, name))
            return f;
    }
    return nullptr;
}

// Takes the first controller among the scene's objects, or null. It returns the typed component,
// so callers can read levelConfigs directly instead of through fieldValue().
GameplayController* controller(const SceneView& view) {
    for (auto* o : view.objects()) {
        if (auto* c = o->component<GameplayController>())
            return c;
    }
    return nullptr;
}

// Reduces a reference field to its first target, or null when it has none. Most checks here follow
// a single link, so an empty field becomes a null they can test.
SceneObject* firstTarget(const SceneView& view, const Component& c, const char* field) {
    auto t = view.targets(c, field);
    return t.empty() ? nullptr : t.front();
}

// Problems that leave the rest checkable are reported and the function goes on. It returns early
// only when the level, the controller or the level's record is missing, because what follows reads
// from them.
void checkBasics(const SceneView& view, const LevelRow& row, const LevelReport& report) {
    SceneObject* level = levelObject(view, row.level);
    if (!level)
        return report(nullptr, "no level object /Levels/Level_" + std::to_string(row.level));
    if (level->activeSelf())
        report(level, "is active at load; the controller activates only the level being played");
    // The position matters and not just the name: a StartPoint placed second is reported. The
    // count is tested first so that child(0) is asked for only when it exists.
    if (level->childCount() < 1 || level->child(0).name() != "StartPoint")
        report(level, "child 0 must be StartPoint");
    // The ground is part of the level, or of its obstacles (where it is "Environment": hitting
    // it away from the runways is a crash).
    bool ground = findBelow(*level, "Ground") != nullptr;
    // The obstacle trees stand as roots of the scene beside /Levels, so searching the level alone
    // would not find a Ground kept there.
    for (auto* o : view.objects()) {
        if (!o->parent() && o->name() == "Level_" + std::to_string(row.level) + "_Obstacles")
            ground = ground || findBelow(*o, "Ground") != nullptr;
    }
    if (!ground)
        report(level, "no Ground in the level or its obstacles");
    auto* gsh = controller(view);
    if (!gsh)
        return report(nullptr, std::string("no ") + kController);
    auto levels = view.targets(*gsh, "levelObjects");
    // The size must exceed the level number before that entry is read: level 12 needs at least 13
    // entries. The entry must then be this very object, so a list with two levels swapped is
    // reported for both.
    if (static_cast<int>(levels.size()) <= row.level ||
        levels[static_cast<std::size_t>(row.level)] != level) {
        report(&gsh->object(),
               "totalLevels entry " + std::to_string(row.level) + " is not " + objectPath(*level));
    }
    // The return keeps the index below within the list, at the price of leaving out the remaining
    // checks for this level until the record exists.
    if (static_cast<int>(gsh->levelConfigs.size()) <= row.level) {
        return report(&gsh->object(),
                      "lbconfig has no record for level " + std::to_string(row.level));
    }
    const LevelConfig& r = gsh->levelConfigs[static_cast<std::size_t>(row.level)];
    bool flight = row.vehicle == Vehicle::Aeroplane;
    // Exactly one of the two flags must be set. For the bus of level 3 flight is false, so the
    // record fails if flightLevel is true or groundVehicleLevel is false; both set or both clear
    // always fails.
    if (r.flightLevel != flight || r.groundVehicleLevel == flight) {
        report(&gsh->object(), "lbconfig " + std::to_string(row.level) + " must be " +
                                   (flight ? "flightLevel" : "groundVehicleLevel") + " only");
    }
    // Each flag must equal its own comparison, which also catches an extra one. Level 9 needs
    // usesCar alone, and a flight level needs all three clear.
    if (r.usesBus != (row.vehicle == Vehicle::Bus) || r.usesCar != (row.vehicle == Vehicle::Car) ||
        r.usesTrailer != (row.vehicle == Vehicle::Trailer)) {
        report(&gsh->object(),
               "lbconfig " + std::to_string(row.level) + " spawns the wrong vehicle");
    }
    if (!flight) {
        // Ground levels need these four objects in the level and four references in the record. A
        // missing object is reported by its own name, while the references share one message.
        for (const char* spot : {"ParkingPos1", "ParkingPos2", "Points1", "Points2"}) {
            if (!findBelow(*level, spot))
                report(level, std::string("no ") + spot);
        }
        if (!r.spotPosition1 || !r.spotPosition2 || !r.spotMarker1 || !r.spotMarker2) {
            report(&gsh->object(), "lbconfig " + std::to_string(row.level) +
                                       " lacks a parking spot or its markers");
        }
    }
    if (row.obstacles) {
        Component* env = componentNamed(*level, kLevelEnvironment);
        std::string tree = "Level_" + std::to_string(row.level) + "_Obstacles";
        // A level without the component gets an empty list, so a missing component and a missing
        // tree both end in the message below. Roots are matched by name, for example
        // "Level_3_Obstacles".
        auto roots = env ? view.targets(*env, "roots") : std::vector<SceneObject*>{};
        bool found = std::any_of(roots.begin(), roots.end(),
                                 [&](SceneObject* o) { return o->name() == tree; });
        if (!found)
            report(level, std::string("no ") + kLevelEnvironment + " switching /" + tree);
    }
}

// The course: one ring active at the start, each ring leading to the next, the last ending
// the level or leading to an inactive landing zone; every other ring is opened by something.
void checkCourse(const SceneView& view, const LevelRow& row, const LevelReport& report) {
    SceneObject* level = levelObject(view, row.level);
    // A missing level is already reported by checkBasics(), so this check stays silent.
    if (!level || row.course == Course::None)
        return;
    auto rings = componentsBelow(*level, kRing);
    std::vector<Component*> first;
    for (auto* r : rings) {
        // Only the ring's own flag is asked. The level itself must be inactive at load, so a test
        // that took the parents into account would find no active ring at all.
        if (r->object().activeSelf() && r->object().compareTag(kTagRing))
            first.push_back(r);
    }
    // With none there is nowhere to start, and with two the start is ambiguous. The return also
    // guarantees that first.front() below exists.
    if (first.size() != 1)
        return report(level, "expected exactly one active ring at the start, found " +
                                 std::to_string(first.size()));
    std::set<const SceneObject*> onCourse;
    Component* at = first.front();
    Component* last = nullptr;
    SceneObject* end = nullptr;
    // Follows the next-ring links. On a straight five-ring course it visits all five; the fifth
    // leads to no ring, so at becomes null, last is the fifth ring and end is whatever it points
    // at, or null. Inserting a ring already visited yields false, which ends the walk on a
    // circular course: if ring 5 led back to ring 2, the count would still be 5 and end would be
    // ring 2. The body runs at least once, so last is not null afterwards.
    while (at && onCourse.insert(&at->object()).second) {
        last = at;
        end = firstTarget(view, *at, kRingNext);
        at = end ? componentNamed(*end, kRing) : nullptr;
    }
    int count = static_cast<int>(onCourse.size());
    // A wrong count does not stop the check, so the way the course ends is judged in the same run.
    if (count != row.rings) {
        report(level, "the course has " + std::to_string(count) + " rings, docs/levels.md lists " +
                          std::to_string(row.rings));
    }
    if (row.course == Course::LastRing) {
        // The last ring must point at nothing and also carry the flag. A circular course fails
        // here too, because its end is a ring and not null. A missing flag is not equal to true
        // and is reported.
        if (end || fieldValue(*last, kRingLast) != true)
            report(&last->object(), "the course's last ring must be islast");
    } else if (row.course == Course::Checkpoints) {
        // The group must exist, start inactive and have at least one child, and each direct child
        // must carry the tag. The loop tests zones before it touches end, which both stops at the
        // first untagged child and keeps a null end from being read.
        bool zones = end && !end->activeSelf() && end->childCount() > 0;
        for (std::size_t i = 0; zones && i < end->childCount(); ++i)
            zones = end->child(i).compareTag(kTagTargetZone);
        if (!zones) {
            report(&last->object(), std::string("the last ring must open an inactive group of zones tagged ") +
                                        kTagTargetZone);
        }
    } else {
        // The return is needed because the tests below read from end, which may be null here.
        if (!end || !end->compareTag(kTagTargetZone)) {
            return report(
                &last->object(),
                std::string("the last ring must lead to a zone tagged ") + kTagTargetZone);
        }
        if (end->activeSelf())
            report(end, "the landing zone must start inactive");
        // The camera is expected at position 0, so one with the right component further down is
        // reported as well. The count is tested before the child is read.
        if (end->childCount() < 1 || !componentNamed(end->child(0), kLookAt)) {
            report(end,
                   std::string("child 0 of the landing zone must be a camera with ") + kLookAt);
        }
    }
    // Rings off the course must be opened by a warning zone or lead back onto it.
    for (auto* r : rings) {
        // Rings the walk visited need no further check, and untagged ones are ignored, just as
        // they were when the first ring was chosen.
        if (onCourse.count(&r->object()) || !r->object().compareTag(kTagRing))
            continue;
        bool opened = false;
        for (auto* w : componentsBelow(*level, kWarningZone))
            opened = opened || firstTarget(view, *w, kWarningOpens) == &r->object();
        if (!opened)
            report(&r->object(), "a ring off the course that nothing opens");
    }
}

// Checks each listed mechanic in two steps: first that there are enough components, then that each
// one found can come into play. Too few does not skip the second step, so both kinds of problem
// appear together.
void checkMechanics(const SceneView& view, const LevelRow& row, const LevelReport& report) {
    SceneObject* level = levelObject(view, row.level);
    if (!level)
        return;
    for (const auto& m : row.mechanics) {
        SceneObject* from = level;
        // An empty object name short-circuits the condition and leaves from at the level. With a
        // name, from is replaced by the object found; if that is null, the mechanic is reported
        // and skipped before from is used.
        if (*m.object && !(from = findBelow(*level, m.object))) {
            report(level, std::string("no ") + m.object);
            continue;
        }
        auto found = componentsBelow(*from, m.type);
        // For the four roadside characters of level 3, finding three is reported as expected 4,
        // found 3, while five would pass.
        if (static_cast<int>(found.size()) < m.count) {
            report(from, std::string("expected ") + std::to_string(m.count) + " " + m.type +
                             ", found " + std::to_string(found.size()));
        }
        // Each must be there when the level plays, or be switched on by something: its own
        // object pointed at when it starts inactive, its holders reachable.
        for (auto* c : found) {
            std::string why;
            const SceneObject& o = c->object();
            // An object that is switched off itself needs something that points at it, so that
            // case is decided here with its own reason. All others go to canBeShown(), whose
            // return value is not needed.
            if (!o.activeSelf() && !view.referenced(o)) {
                why = objectPath(o) + " is inactive and nothing in the scene points at it";
            } else {
                canBeShown(view, o, &why);  // says why when it cannot
            }
            // An empty text means that the component can be reached, so canBeShown() has to fill
            // in a reason whenever it says no.
            if (!why.empty())
                report(&o, std::string(m.type) + " can never be reached: " + why);
        }
    }
}

// A warning zone of the level that opens the object `target` (by name) when entered.
SceneObject* openedByWarning(const SceneView& view, SceneObject& level, const std::string& target) {
    // The zone's first target must have the name and the zone's flag for opening another object
    // must be true; a link with the flag off does not count. alternativeRing() needs a result from
    // this, whereas campsiteTarget() needs null.
    for (auto* w : componentsBelow(level, kWarningZone)) {
        SceneObject* t = firstTarget(view, *w, kWarningOpens);
        if (t && t->name() == target && fieldValue(*w, kWarningOpensOther) == true)
            return t;
    }
    return nullptr;
}

// What only one level has, where a count of components does not say enough: one function
// per level, given the level object and the controller (either may be null).
using Special = void (*)(const SceneView&, SceneObject& level, GameplayController* gsh,
                         const LevelReport&);

// Level 2's brake hint zone stands as a root of the gameplay scene (a level file cannot name
// the scene's brake button), switched with the level.
void brakeHint(const SceneView& view, SceneObject& level, GameplayController*,
               const LevelReport& report) {
    std::vector<Component*> zones;
    for (auto* o : view.objects()) {
        if (!o->parent() && o->name() == "Level_2_BrakeHint") zones = componentsBelow(*o, kBrakeHintZone);
    }
    if (zones.empty())
        return report(&level, std::string("no \"Level_2_BrakeHint\" root with a ") + kBrakeHintZone);
    for (auto* z : zones) {
        SceneObject* b = firstTarget(view, *z, kBrakeHintButton);
        // The button is recognised by what it does: some call from it must be the brake operation.
        // Its path and name are not compared, so moving or renaming it does not break the check.
        bool brakes =
            b && std::any_of(view.calls().begin(), view.calls().end(), [&](const SceneCall& c) {
                return c.source == b && c.op == kBrakeOperation;
            });
        if (!brakes) {
            report(&z->object(), std::string(kBrakeHintZone) + "." + kBrakeHintButton +
                                     " does not point at the brake button");
        }
    }
}

void busRecord(const SceneView&, SceneObject& level, GameplayController* gsh,
               const LevelReport& report) {
    // Entry 3 is read below, so the list needs at least four entries. The report names no object
    // because the controller itself may be null.
    if (!gsh || gsh->levelConfigs.size() <= 3)
        return report(nullptr, "no record for level 3");
    const auto& r = gsh->levelConfigs[3];
    SceneObject* cut = findBelow(level, "Cutscene");
    if (!r.pickUpAndDropOff || !r.hasPassengers)
        report(&gsh->object(), "lbconfig 3 must pick and drop passengers");
    // The record must point at the cutscene object found in this level. Testing cut for null
    // matters, since a null reference would otherwise equal a missing object and pass. The length
    // is judged only once the cutscene itself is right.
    if (!r.hasCutscene || !cut || r.cutscene.get() != cut) {
        report(&gsh->object(), "lbconfig 3 must open with the level's Cutscene");
    } else if (r.cutsceneSeconds != 6) {
        report(&gsh->object(),
               "lbconfig 3 cuttime is " + std::to_string(r.cutsceneSeconds) + " s, docs/levels.md says 6");
    }
}

void alternativeRing(const SceneView& view, SceneObject& level, GameplayController*,
                     const LevelReport& report) {
    if (!openedByWarning(view, level, "Ring (Alt)"))
        report(&level, "no warning zone opens \"Ring (Alt)\"");
}

void boatZone(const SceneView&, SceneObject& level, GameplayController*,
              const LevelReport& report) {
    bool found = false;
    // The zone and the boat must be on the same object. The mechanics of level 5 count three boats
    // and one zone separately, and would be satisfied even if they were apart.
    for (auto* z : componentsBelow(level, kPlaneZone))
        found = found || componentNamed(z->object(), kBoat);
    if (!found)
        report(&level, std::string("no boat zone (") + kPlaneZone + " with " + kBoat + ")");
}

void engineFailureRing(const SceneView&, SceneObject& level, GameplayController*,
                       const LevelReport& report) {
    // Level 6 lists no mechanics, so this is where the ring is asked for by name. The object must
    // also carry the ring component, not just the name.
    SceneObject* failure = findBelow(level, "Ring (3)");
    if (!failure || !componentNamed(*failure, kRing))
        report(&level, "no \"Ring (3)\" for the engine failure");
}

void flyThroughZones(const SceneView&, SceneObject& level, GameplayController*,
                     const LevelReport& report) {
    for (const char* name : {"CityRing Gate", "TowerCheckpoint"}) {
        SceneObject* z = findBelow(level, name);
        // Each zone's own flag must be on, because a zone switched off itself would stay hidden
        // even after its parent was activated. Two children are required, and child 0 must be the
        // camera. The tests run in this order so that neither a null zone nor a missing child is
        // read.
        if (!z || !z->compareTag(kTagTargetZone) || !z->activeSelf() || z->childCount() < 2 ||
            !componentNamed(z->child(0), kLookAt)) {
            report(z ? z : &level,
                   std::string("\"") + name +
                       "\" must be an active fly-through zone with its camera and marker");
        }
    }
}

// The clearing opens only once the trailer is reverse-parked: a ReverseParkingGate opens it,
// not the bay's warning zone (which a nose-first entry also reaches).
void campsiteTarget(const SceneView& view, SceneObject& level, GameplayController*,
                    const LevelReport& report) {
    SceneObject* t = nullptr;
    for (auto* gate : componentsBelow(level, "ReverseParkingGate")) {
        if (SceneObject* target = firstTarget(view, *gate, "target"); target && target->name() == "ForestClearing")
            t = target;
    }
    // Both halves are needed: a gate must lead to the clearing, and the clearing must start
    // inactive, or there would be nothing left to open.
    if (!t || t->activeSelf())
        report(&level, "a reverse-parking gate must open the inactive \"ForestClearing\" target");
    if (openedByWarning(view, level, "ForestClearing"))
        report(&level, "the bay's warning zone must not open \"ForestClearing\" (nose-first entries reach it)");
}

void farePassengers(const SceneView& view, SceneObject& level, GameplayController* gsh,
                    const LevelReport& report) {
    // A missing controller or record is passed over here because checkBasics() reports it for
    // level 9. The size test keeps entry 9 within the list.
    if (gsh && gsh->levelConfigs.size() > 9 &&
        (!gsh->levelConfigs[9].pickUpAndDropOff || !gsh->levelConfigs[9].hasPassengers)) {
        report(&gsh->object(), "lbconfig 9 must pick and drop passengers");
    }
    for (auto* p : componentsBelow(level, kPassengers)) {
        SceneObject* w = firstTarget(view, *p, kPassengerPaths);
        if (!w || !componentNamed(*w, kWaypoints)) {
            report(&p->object(), std::string(kPassengers) + "." + kPassengerPaths +
                                     " is not the level's waypoints");
        }
    }
    bool fare = false;
    for (auto* w : componentsBelow(level, kWarningZone)) {
        SceneObject* t = firstTarget(view, *w, kWarningOpens);
        // The dialog may sit anywhere in the tree of the object that the zone opens, so the zone
        // can point at a holder of the dialog.
        fare = fare || (t && !componentsBelow(*t, kFareDialog).empty());
    }
    if (!fare)
        report(&level, "no fare zone opens the level's fare dialog");
}

void stormTimer(const SceneView& view, SceneObject& level, GameplayController*,
                const LevelReport& report) {
    for (auto* t : componentsBelow(level, kTimer)) {
        // 150 seconds shows as 2:30 in minutes and seconds. A level without a timer passes here,
        // since the mechanics of level 10 already require one.
        if (fieldValue(*t, "secondsLeft") != 150 || fieldValue(*t, "minutesAndSeconds") != true ||
            !firstTarget(view, *t, "timerText")) {
            report(&t->object(),
                   std::string(kTimer) + " must count 150 s as mm:ss into its own text");
        }
    }
}

// Levels 1, 11 and 12 have no entry and therefore get no special rule. Keep one entry per level:
// levelRules() gives each match the id "level-N/special", so a second entry would repeat the id.
const std::pair<int, Special> kSpecials[] = {
    {2, brakeHint},      {3, busRecord},         {4, alternativeRing},
    {5, boatZone},       {6, engineFailureRing}, {7, flyThroughZones},
    {8, campsiteTarget}, {9, farePassengers},    {10, stormTimer},
};

// The two-stage intro exists to be used: some level carries it.
void checkCutsceneUsed(const SceneView& view, std::vector<std::string>& errors) {
    // This applies to all levels together, so it has no row and no LevelReport and writes its rule
    // id into the message itself. A missing /Levels object gives the same message as levels
    // without the component.
    SceneObject* levels = view.world().findByPath("/Levels");
    if (!levels || componentsBelow(*levels, kCutscene).empty()) {
        errors.push_back(view.file() + ": /Levels: no level carries a " + kCutscene +
                         " [levels/cutscene-used]");
    }
}

}  // namespace

// Creates between two and four rules per level. Level 1 gets basics and course, level 3 gets
// basics, mechanics and special, and level 10 gets all four. One rule for the whole scene follows
// at the end.
std::vector<Rule> levelRules() {
    std::vector<Rule> rules;
    for (const auto& row : kLevels) {
        // This helper is used only inside the loop, so it may capture everything by reference. The
        // rule it stores lives longer: it copies id and check, and refers to row only because that
        // is an element of the static table. The generic parameter lets it take both plain
        // functions and the lambda used for the special checks.
        auto add = [&](const char* part, auto check) {
            std::string id = "level-" + std::to_string(row.level) + "/" + part;
            rules.push_back({id, kGameplayScene,
                             [&row, id, check](const SceneView& v, std::vector<std::string>& e) {
                                 check(v, row, LevelReport{v, row.level, id, e});
                             }});
        };
        add("basics", checkBasics);
        // Only rules with something to check for this level.
        if (row.course != Course::None)
            add("course", checkCourse);
        if (!row.mechanics.empty())
            add("mechanics", checkMechanics);
        for (const auto& entry : kSpecials) {
            if (entry.first != row.level)
                continue;
            const Special special = entry.second;
            add("special",
                [special](const SceneView& v, const LevelRow& r, const LevelReport& report) {
                    // The special functions take the level by reference, so they are skipped when
                    // it is missing, which checkBasics() reports. The controller is passed on even
                    // when null, and the functions that use it test for that.
                    SceneObject* object = levelObject(v, r.level);
                    if (object)
                        special(v, *object, controller(v), report);
                });
        }
    }
    rules.push_back({"levels/cutscene-used", kGameplayScene, checkCutsceneUsed});
    return rules;
}

}  // namespace sky::checks

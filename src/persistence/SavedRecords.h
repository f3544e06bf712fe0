#pragma once

#include <optional>
#include <string>
#include <vector>

#include "numbers/AlphabeticNotation.h"
#include "numbers/LargeNumber.h"
#include "platform/engine/Math.h"
#include "platform/services/DateTime.h"
#include "platform/services/SaveRecord.h"

class Scene;
class Undead_Creation_Sc;
class Undead_Sc;
class Fabricator_Sc;
class Deliveryman_Sc;
class Settings_UI_Sc;
class Tutorial_Sc;
class MyStoreClass;
struct PlayerStatistics;

// The saved records: per saved type a writer and a reader of named properties, names and
// order fixed by the saved-game format (players' files depend on them).
//
// Reading rules (all readers): the stored properties are taken one by one in stored order; a
// property with one of the record's names is read with its type and assigned; any other name is
// skipped; an absent property leaves its field as it was. A property of the wrong type or with a
// value outside SaveBounds is unsound: its field is left as it was and a line saying why is added
// to problems (the caller keeps the file aside).
namespace SavedRecords {

using Problems = std::vector<std::string>;

// Big-number record: "coefficient" (double) then "magnitude" (int). Read back exactly as stored,
// not normalised; a missing part is 0.
SaveRecord WriteBigNumber(const AlphabeticNotation& value);
AlphabeticNotation ReadBigNumber(const SaveRecord& record);  // throws SaveValueError
SaveRecord WriteBigNumber(const LargeNumber& value);
LargeNumber ReadLargeNumber(const SaveRecord& record);  // throws SaveValueError

// A walker of the army list: "state", "targetLocation", "type", "speed", "income", "position",
// "scale" (positions and scale are the object's local ones, records of "x", "y", "z").
struct WalkerState {
    int state = 0;
    Vec3 targetLocation;
    int type = 0;
    float speed = 0;
    AlphabeticNotation income{1.0};
    Vec3 position;
    Vec3 scale{1.4f, 1.4f, 1.4f};
};
// Reads the walker's object as it is: WriteController brings the army's objects up to date first.
SaveRecord WriteWalker(const Undead_Sc& walker);
WalkerState ReadWalker(const SaveRecord& record);  // throws SaveValueError, bounds included

// The player's statistics, a record of the controller's: "secondsPlayed", "incomeEarned",
// "walkersCashedIn", "skullsEarned", "skullsSpent", "bestIncomePerSecond",
// "offlineIncomeCollected", "videosWatched". Counts are whole doubles (exact to 2^53), amounts
// big-number records; each unsound one keeps its field and adds a problem under where.
SaveRecord WriteStatistics(const PlayerStatistics& statistics);
void ReadStatistics(const SaveRecord& record, PlayerStatistics& statistics,
                    const std::string& where, Problems& problems);

// Game controller, `Undead_Creation_Sc` on "Main": "undeadArmy", "skulls", "rated",
// "upgradeInProgress", "parts", "income", "bonusDateTimer", "adsMultiplikator", "offlineDate",
// then "statistics" (saves made before it was kept have none: every figure starts at zero).
// offlineDate is the value to store (see SaveManager: the save moment).
SaveRecord WriteController(const Undead_Creation_Sc& game, DateTime offlineDate);
// Reads everything but the army list into game; the army list, when present, goes to army for the
// caller to turn into live walkers: its sound walkers in order, each unsound one left out with
// a problem of its own. The reference "upgradeInProgress" is resolved in scene. The multiplier
// is written as it stands at the save moment (1 once the boost has ended), and a 2 read without
// a boost running at the saved offlineDate is unsound.
void ReadController(const SaveRecord& record, Undead_Creation_Sc& game, Scene& scene,
                    std::optional<std::vector<WalkerState>>& army, Problems& problems);

// Once every record is read: a research running on a fabricator that has all its research
// levels, or on one not released, is no state a game reaches; it is dropped and reported.
void CheckRunningResearch(Undead_Creation_Sc& game, Problems& problems);
// A boost ending more than 8 hours after now (the clock was turned back) ends 8 hours from now,
// with a note.
void CheckBoost(Undead_Creation_Sc& game, DateTime now, Problems& notes);

// Fabricator_Sc: "level", "researchLvl", "researchAds", "upgradeDatetime". The level is bounded
// by the type's highest; a researchAds above the researchLvl read is unsound.
SaveRecord WriteFabricator(const Fabricator_Sc& fabricator);
void ReadFabricator(const SaveRecord& record, Fabricator_Sc& fabricator, Problems& problems);

// Deliveryman_Sc: "level".
SaveRecord WriteDeliveryman(const Deliveryman_Sc& man);
void ReadDeliveryman(const SaveRecord& record, Deliveryman_Sc& man, Problems& problems);

// Settings_UI_Sc: "musicOn", "soundOn", "maxZombies", "numberNotation" (0 letters,
// 1 scientific, 2 engineering), "batterySaver".
SaveRecord WriteSettings(const Settings_UI_Sc& settings);
void ReadSettings(const SaveRecord& record, Settings_UI_Sc& settings, Problems& problems);

// Tutorial_Sc: "phase". A phase above 29 (up to SaveBounds::kMaxPhaseOver) loads as 29 and adds
// a line to notes.
SaveRecord WriteTutorial(const Tutorial_Sc& tutorial);
void ReadTutorial(const SaveRecord& record, Tutorial_Sc& tutorial, Problems& problems,
                  Problems& notes);

// MyStoreClass: "creditedPurchases", a list of records of "transactionID": purchases whose
// skulls are credited (and in this save) but whose acknowledgement to the store is still due.
SaveRecord WriteStore(const MyStoreClass& store);
void ReadStore(const SaveRecord& record, MyStoreClass& store, Problems& problems);

}  // namespace SavedRecords

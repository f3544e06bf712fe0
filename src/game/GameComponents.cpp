/*
 * Links the names used in scene data to C++ component types, their members and their methods. Each
 * Add names a type and returns a builder, on which chained Field and Method calls pair a string
 * with a member pointer. The compiler checks the pointer but not the string, so a renamed member
 * leaves its string as it was, and a mistyped string still compiles. RegisterGameComponents runs
 * the group functions on the registry it is given, and nothing is stored here. GameSession calls
 * it once in its constructor, before LoadScene can hand that registry to SceneFile::Read.
 */
#include "game/GameComponents.h"

#include "bonuses/Ads_UI.h"
#include "bonuses/BatAd_sc.h"
#include "bonuses/Bat_Ads_UI_Sc.h"
#include "bonuses/Offline_Income_Ui_Sc.h"
#include "persistence/SaveManager.h"
#include "platform/engine/CharacterRig.h"
#include "platform/engine/Material.h"
#include "platform/engine/Physics.h"
#include "platform/engine/VideoPlayer.h"
#include "presentation/Belt_Transition_Sc.h"
#include "presentation/DeliverymanLook.h"
#include "presentation/LevelController.h"
#include "presentation/LoadingBar.h"
#include "presentation/MainCamera_SK.h"
#include "presentation/MainScript_Sc.h"
#include "presentation/MouseCamera.h"
#include "presentation/SMoothmovement.h"
#include "presentation/SkullsLabel.h"
#include "presentation/StartSkript_SK.h"
#include "presentation/TouchCamera.h"
#include "presentation/TouchController.h"
#include "presentation/UnderwaterUI.h"
#include "presentation/VignettesUI.h"
#include "presentation/WaterBehaviour.h"
#include "presentation/WaterDrip.h"
#include "presentation/WaterRipple.h"
#include "presentation/mover.h"
#include "screens/Cursor_Sc.h"
#include "screens/Deliveryman_UI.h"
#include "screens/EarlierSaves_UI.h"
#include "screens/Fabricator_UI_Sc.h"
#include "screens/HUD_UI.h"
#include "screens/MyStoreClass.h"
#include "screens/Rate_UI_Sc.h"
#include "screens/SaveTransfer_UI.h"
#include "screens/Settings_UI_Sc.h"
#include "screens/Shop_UI_Sc.h"
#include "screens/Statistics_UI_Sc.h"
#include "screens/Tutorial_Sc.h"
#include "simulation/Deliveryman_Sc.h"
#include "simulation/Fabricator_Sc.h"
#include "simulation/ObjectPool.h"
#include "simulation/Undead_Creation_Sc.h"
#include "simulation/Undead_Sc.h"
#include "simulation/look_Sc.h"

namespace {

void RegisterSimulation(ComponentRegistry& r) {
    // The spelling higestFabLvl is part of the registered name, so changing it means changing the
    // data that uses it too. offlineDate is also rewritten while the game runs: GameSession puts
    // the old value back in FocusLost and sets it to the current time in FocusGained. Members such
    // as undeadArmy and tutorial are not registered; C++ code like BenchArmy reaches them
    // directly.
    r.Add<Undead_Creation_Sc>("Undead_Creation_Sc")
        .Field("skulls", &Undead_Creation_Sc::skulls)
        .Field("rated", &Undead_Creation_Sc::rated)
        .Field("higestFabLvl", &Undead_Creation_Sc::higestFabLvl)
        .Field("ad", &Undead_Creation_Sc::ad)
        .Field("adsMultiplikator", &Undead_Creation_Sc::adsMultiplikator)
        .Field("walkingZombies", &Undead_Creation_Sc::walkingZombies)
        .Field("bonusDateTimer", &Undead_Creation_Sc::bonusDateTimer)
        .Field("batTimer", &Undead_Creation_Sc::batTimer)
        .Field("offlineDate", &Undead_Creation_Sc::offlineDate)
        .Field("parts", &Undead_Creation_Sc::parts)
        .Field("income", &Undead_Creation_Sc::income);
    r.Add<Deliveryman_Sc>("Deliveryman_Sc")
        .Field("level", &Deliveryman_Sc::level)
        .Field("deliverymanTargetLocation", &Deliveryman_Sc::deliverymanTargetLocation)
        .Field("delivery", &Deliveryman_Sc::delivery)
        .Field("multiplikator", &Deliveryman_Sc::multiplikator);
    // A bare Add makes the type known by name with nothing to set or call by string. Code handles
    // a walker's values directly: BenchArmy, for one, writes state and then calls GetPath on the
    // controller.
    r.Add<Undead_Sc>("Undead_Sc");
    // Only the per-object settings are registered. The static sharedinstance is left out:
    // GameSession clears it on a scene switch, after the old scene is destroyed and before the new
    // one wakes.
    r.Add<ObjectPool>("ObjectPool")
        .Field("objectToPool", &ObjectPool::objectToPool)
        .Field("amountToPool", &ObjectPool::amountToPool);
    // BenchArmy accepts types 1 to 20 and files each fabricator under type - 1, so type 20 lands
    // at index 19. Writing level is not enough by itself there: it is followed by SetType and then
    // SetArmour, both of which are registered here as well.
    r.Add<Fabricator_Sc>("Fabricator_Sc")
        .Field("type", &Fabricator_Sc::type)
        .Field("level", &Fabricator_Sc::level)
        .Field("researchLvl", &Fabricator_Sc::researchLvl)
        .Field("researchAds", &Fabricator_Sc::researchAds)
        .Field("speed", &Fabricator_Sc::speed)
        .Field("multiplikator", &Fabricator_Sc::multiplikator)
        .Field("upgradeDatetime", &Fabricator_Sc::upgradeDatetime)
        .Method("SetType", &Fabricator_Sc::SetType)
        .Method("CalculateIncome", &Fabricator_Sc::CalculateIncome)
        .Method("GetSpeed", &Fabricator_Sc::GetSpeed)
        .Method("SetArmour", &Fabricator_Sc::SetArmour)
        .Method("UpdateFabricator", &Fabricator_Sc::UpdateFabricator);
    // SetType is also a registered name of Fabricator_Sc. The two do not clash, because each is
    // added through the builder of its own type and points at its own class's method.
    r.Add<look_Sc>("look_Sc")
        .Method("SetLook", &look_Sc::SetLook)
        .Method("SetType", &look_Sc::SetType);
    r.Add<CharacterRig>("CharacterRig").Field("drawScale", &CharacterRig::drawScale);
}

void RegisterScreens(ComponentRegistry& r) {
    r.Add<HUD_UI>("HUD_UI")
        .Field("disableUIClick", &HUD_UI::disableUIClick)
        .Method("OpenAdsUI", &HUD_UI::OpenAdsUI)
        .Method("OpenShopUI", &HUD_UI::OpenShopUI)
        .Method("OpenSettingsUI", &HUD_UI::OpenSettingsUI);
    // The trio gameId, myPlacementId and testMode, together with ShowRewardedVideo, comes back in
    // Ads_UI, Bat_Ads_UI_Sc and Offline_Income_Ui_Sc. Each class has its own registration, so a
    // new shared setting has to be added in all four places.
    r.Add<Fabricator_UI_Sc>("Fabricator_UI_Sc")
        .Field("undeadArmy", &Fabricator_UI_Sc::undeadArmy)
        .Field("undead", &Fabricator_UI_Sc::undead)
        .Field("currentNextX", &Fabricator_UI_Sc::currentNextX)
        .Field("gameId", &Fabricator_UI_Sc::gameId)
        .Field("myPlacementId", &Fabricator_UI_Sc::myPlacementId)
        .Field("testMode", &Fabricator_UI_Sc::testMode)
        .Field("updateTime", &Fabricator_UI_Sc::updateTime)
        .Field("updateTime2", &Fabricator_UI_Sc::updateTime2)
        .Method("SetMultiplikator", &Fabricator_UI_Sc::SetMultiplikator)
        .Method("BuyOne", &Fabricator_UI_Sc::BuyOne)
        .Method("Exit", &Fabricator_UI_Sc::Exit)
        .Method("CalculateNeedsSlider", &Fabricator_UI_Sc::CalculateNeedsSlider)
        .Method("CalculateNextNeedsSlider", &Fabricator_UI_Sc::CalculateNextNeedsSlider)
        .Method("OpenResearchScreen", &Fabricator_UI_Sc::OpenResearchScreen)
        .Method("CloseResearchScreen", &Fabricator_UI_Sc::CloseResearchScreen)
        .Method("BuyresearchUpgrade", &Fabricator_UI_Sc::BuyresearchUpgrade)
        .Method("ShowSpeedUpResearchScreen", &Fabricator_UI_Sc::ShowSpeedUpResearchScreen)
        .Method("CloseSpeedUpResearchScreen", &Fabricator_UI_Sc::CloseSpeedUpResearchScreen)
        .Method("BuySpeedUp", &Fabricator_UI_Sc::BuySpeedUp)
        .Method("ShowRewardedVideo", &Fabricator_UI_Sc::ShowRewardedVideo);
    // maxZombies can be set as a field or through SetMaxZombies, and BenchArmy writes it directly
    // as count + 10, so 110 for an army of 100. batterySaver, which FrameDriver reads every frame
    // to pace the drawing, is not a registered field; widgets have EnableBatterySaver and
    // DisableBatterySaver instead.
    r.Add<Settings_UI_Sc>("Settings_UI_Sc")
        .Field("musicOn", &Settings_UI_Sc::musicOn)
        .Field("soundOn", &Settings_UI_Sc::soundOn)
        .Field("maxZombies", &Settings_UI_Sc::maxZombies)
        .Method("EnableMusic", &Settings_UI_Sc::EnableMusic)
        .Method("DisableMusic", &Settings_UI_Sc::DisableMusic)
        .Method("EnableSound", &Settings_UI_Sc::EnableSound)
        .Method("DisableSound", &Settings_UI_Sc::DisableSound)
        .Method("SetMaxZombies", &Settings_UI_Sc::SetMaxZombies)
        .Method("ChangeNumberNotation", &Settings_UI_Sc::ChangeNumberNotation)
        .Method("EnableBatterySaver", &Settings_UI_Sc::EnableBatterySaver)
        .Method("DisableBatterySaver", &Settings_UI_Sc::DisableBatterySaver)
        .Method("Exit", &Settings_UI_Sc::Exit);
    // With methods and no fields, this type gives widgets something to call but takes no values
    // from a scene. The same holds for SaveTransfer_UI, EarlierSaves_UI and Deliveryman_UI.
    r.Add<Statistics_UI_Sc>("Statistics_UI_Sc")
        .Method("Open", &Statistics_UI_Sc::Open)
        .Method("Exit", &Statistics_UI_Sc::Exit);
    r.Add<SaveTransfer_UI>("SaveTransfer_UI")
        .Method("ExportSave", &SaveTransfer_UI::ExportSave)
        .Method("ImportSave", &SaveTransfer_UI::ImportSave)
        .Method("ConfirmImport", &SaveTransfer_UI::ConfirmImport)
        .Method("CancelImport", &SaveTransfer_UI::CancelImport);
    r.Add<EarlierSaves_UI>("EarlierSaves_UI")
        .Method("Open", &EarlierSaves_UI::Open)
        .Method("Close", &EarlierSaves_UI::Close)
        .Method("Choose", &EarlierSaves_UI::Choose)
        .Method("ConfirmRestore", &EarlierSaves_UI::ConfirmRestore)
        .Method("CancelRestore", &EarlierSaves_UI::CancelRestore);
    r.Add<Rate_UI_Sc>("Rate_UI_Sc")
        .Field("storePageUrl", &Rate_UI_Sc::storePageUrl)
        .Method("DoIt", &Rate_UI_Sc::DoIt)
        .Method("No", &Rate_UI_Sc::No)
        .Method("Exit", &Rate_UI_Sc::Exit);
    r.Add<Deliveryman_UI>("Deliveryman_UI")
        .Method("SetValues", &Deliveryman_UI::SetValues)
        .Method("BuyOne", &Deliveryman_UI::BuyOne)
        .Method("SetMultiplikator", &Deliveryman_UI::SetMultiplikator)
        .Method("Exit", &Deliveryman_UI::Exit);
    r.Add<Shop_UI_Sc>("Shop_UI_Sc")
        .Field("debug", &Shop_UI_Sc::debug)
        .Method("ShowSkullScreen", &Shop_UI_Sc::ShowSkullScreen)
        .Method("ShowBrainsScreen", &Shop_UI_Sc::ShowBrainsScreen)
        .Method("BuyProduct", &Shop_UI_Sc::BuyProduct)
        .Method("Exit", &Shop_UI_Sc::Exit);
    // debug belongs to each object and is separate from the debug of Shop_UI_Sc. The store
    // controller and extension provider are static members, which GameSession::ResetClassState
    // sets to null on every scene switch.
    r.Add<MyStoreClass>("MyStoreClass")
        .Field("debug", &MyStoreClass::debug)
        .Method("RestorePurchases", &MyStoreClass::RestorePurchases);
    // phase is more than a starting value: BenchArmy sets it to 29 to put the tutorial behind it.
    // Renumbering the phases means changing that number too.
    r.Add<Tutorial_Sc>("Tutorial_Sc")
        .Field("phase", &Tutorial_Sc::phase)
        .Field("hints", &Tutorial_Sc::hints);
    r.Add<Cursor_Sc>("Cursor_Sc");
}

void RegisterBonuses(ComponentRegistry& r) {
    r.Add<Ads_UI>("Ads_UI")
        .Field("max", &Ads_UI::max)
        .Field("gameId", &Ads_UI::gameId)
        .Field("myPlacementId", &Ads_UI::myPlacementId)
        .Field("testMode", &Ads_UI::testMode)
        .Method("CalculateSlider", &Ads_UI::CalculateSlider)
        .Method("ShowRewardedVideo", &Ads_UI::ShowRewardedVideo)
        .Method("Exit", &Ads_UI::Exit);
    r.Add<BatAd_sc>("BatAd_sc");
    r.Add<Bat_Ads_UI_Sc>("Bat_Ads_UI_Sc")
        .Field("gameId", &Bat_Ads_UI_Sc::gameId)
        .Field("myPlacementId", &Bat_Ads_UI_Sc::myPlacementId)
        .Field("testMode", &Bat_Ads_UI_Sc::testMode)
        .Method("ShowRewardedVideo", &Bat_Ads_UI_Sc::ShowRewardedVideo)
        .Method("Exit", &Bat_Ads_UI_Sc::Exit);
    r.Add<Offline_Income_Ui_Sc>("Offline_Income_Ui_Sc")
        .Field("gameId", &Offline_Income_Ui_Sc::gameId)
        .Field("myPlacementId", &Offline_Income_Ui_Sc::myPlacementId)
        .Field("testMode", &Offline_Income_Ui_Sc::testMode)
        .Method("ShowRewardedVideo", &Offline_Income_Ui_Sc::ShowRewardedVideo)
        .Method("Exit", &Offline_Income_Ui_Sc::Exit)
        .Method("ExitWithoutAd", &Offline_Income_Ui_Sc::ExitWithoutAd);
}

// Adds the seven settings shared by the three cameras. The pointers name MainCamera_SK rather than
// T, so T must be that class or one derived from it. ZoomAmount and zoomAmount are two different
// members, told apart only by the case of the first letter. Nothing is returned, so a camera with
// settings of its own needs them added before its builder is passed in.
template <class T>
void CameraFields(TypeBuilder<T> t) {
    t.Field("keySpeed", &MainCamera_SK::keySpeed)
        .Field("mouseSpeed", &MainCamera_SK::mouseSpeed)
        .Field("camSpeed", &MainCamera_SK::camSpeed)
        .Field("ZoomAmount", &MainCamera_SK::ZoomAmount)
        .Field("zoomAmount", &MainCamera_SK::zoomAmount)
        .Field("MaxToClamp", &MainCamera_SK::MaxToClamp)
        .Field("ROTSpeed", &MainCamera_SK::ROTSpeed);
}

// Adds six settings through T itself, so T needs members with these names but no particular base
// class. It returns the builder, which lets the caller chain the fields that only its own type
// has.
template <class T>
TypeBuilder<T> MoverLimits(TypeBuilder<T> t) {
    // Each string is tied to its own member, so the order of the lines carries no meaning: X lists
    // max before min and Y the reverse, and no limits are swapped.
    return t.Field("speed", &T::speed)
        .Field("Automove", &T::Automove)
        .Field("maxDistanceX", &T::maxDistanceX)
        .Field("minDistanceX", &T::minDistanceX)
        .Field("minDistanceY", &T::minDistanceY)
        .Field("maxDistanceY", &T::maxDistanceY);
}

void RegisterControllers(ComponentRegistry& r) {
    CameraFields(r.Add<MainCamera_SK>("MainCamera_SK"));
    CameraFields(r.Add<MouseCamera>("MouseCamera"));
    CameraFields(r.Add<TouchCamera>("TouchCamera"));
    // Chaining goes on from the returned builder, so TouchController ends up with eight fields:
    // the six shared ones and these two.
    MoverLimits(r.Add<TouchController>("TouchController"))
        .Field("blockHorizontal", &TouchController::blockHorizontal)
        .Field("ignoreInput", &TouchController::ignoreInput);
    // Player has a capital letter here, while SMoothmovement below registers player in lower case;
    // each string follows its own class.
    MoverLimits(r.Add<mover>("mover"))
        .Field("damp", &mover::damp)
        .Field("Player", &mover::Player)
        .Method("AutomoverCheck", &mover::AutomoverCheck);
    r.Add<SMoothmovement>("SMoothmovement")
        .Field("smoothTimeX", &SMoothmovement::smoothTimeX)
        .Field("player", &SMoothmovement::player);
}

void RegisterPresentation(ComponentRegistry& r) {
    // Material and VideoPlayer have their headers under platform/engine, yet they are registered
    // in this group along with the game's own types.
    r.Add<Material>("Material");
    r.Add<Rigidbody>("Rigidbody")
        .Field("velocity", &Rigidbody::velocity)
        .Field("gravity", &Rigidbody::gravity)
        .Field("simulated", &Rigidbody::simulated);
    r.Add<Belt_Transition_Sc>("Belt_Transition_Sc").Field("speed", &Belt_Transition_Sc::speed);
    r.Add<WaterBehaviour>("WaterBehaviour")
        .Field("effectAmplitude", &WaterBehaviour::effectAmplitude)
        .Field("effectReduction", &WaterBehaviour::effectReduction)
        .Field("effectSpread", &WaterBehaviour::effectSpread)
        .Field("effectStart", &WaterBehaviour::effectStart);
    r.Add<WaterDrip>("WaterDrip")
        .Field("minDelay", &WaterDrip::minDelay)
        .Field("maxDelay", &WaterDrip::maxDelay)
        .Field("maxFall", &WaterDrip::maxFall);
    r.Add<WaterRipple>("WaterRipple");
    // UnderwaterUI and VignettesUI both offer options and OnChange, but share no helper, so a
    // change to one leaves the other as it is.
    r.Add<UnderwaterUI>("UnderwaterUI")
        .Field("options", &UnderwaterUI::options)
        .Method("OnChange", &UnderwaterUI::OnChange);
    r.Add<VignettesUI>("VignettesUI")
        .Field("image", &VignettesUI::image)
        .Field("options", &VignettesUI::options)
        .Method("OnChange", &VignettesUI::OnChange);
    r.Add<VideoPlayer>("VideoPlayer")
        .Field("clip", &VideoPlayer::clip)
        .Field("frameRate", &VideoPlayer::frameRate)
        .Field("frameCount", &VideoPlayer::frameCount)
        .Field("playOnAwake", &VideoPlayer::playOnAwake);
    r.Add<StartSkript_SK>("StartSkript_SK")
        .Field("language", &StartSkript_SK::language)
        .Field("dialog", &StartSkript_SK::dialog);
    r.Add<LoadingBar>("LoadingBar");
    r.Add<LevelController>("LevelController").Method("LoadScene", &LevelController::LoadScene);
    r.Add<MainScript_Sc>("MainScript_Sc");
    r.Add<SkullsLabel>("SkullsLabel");
    r.Add<DeliverymanLook>("DeliverymanLook").Field("folder", &DeliverymanLook::folder);
    // The camera and movement types join through this call and not from RegisterGameComponents;
    // without it, six types would stay unregistered.
    RegisterControllers(r);
}

void RegisterPersistence(ComponentRegistry& r) {
    // GameSession::Close looks for this component in the scene and returns false if there is none,
    // so a scene without it is not saved on closing. SaveNow is called from C++ and is not offered
    // to widgets.
    r.Add<SaveManager>("SaveManager")
        .Field("key", &SaveManager::key)
        .Field("interval", &SaveManager::interval);
}

}  // namespace

// The caller owns the registry and must keep it alive: GameSession stores its address in the
// runtime straight after this call. A type added to one of the groups needs no change here, but a
// new group needs its own call.
void RegisterGameComponents(ComponentRegistry& registry) {
    RegisterEngineComponents(registry);
    RegisterSimulation(registry);
    RegisterScreens(registry);
    RegisterBonuses(registry);
    RegisterPresentation(registry);
    RegisterPersistence(registry);
}

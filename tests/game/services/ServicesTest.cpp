/*
 * Tests the services without their screens: sounds, haptics, ads, configuration, purchases, the
 * network check and analytics, called directly on the managers that hang off the OvManager root.
 * Services() loads a scene with just that root and a configuration, and AdsTest adds a started
 * game at level 5 so that the level does not hold ads back. Time moves only when a test steps the
 * world, so intervals and countdowns are checked by stepping just short of a limit and then just
 * past it. Results are read from the audio record, the pulse list, the log, the saved preferences
 * and the analytics file.
 */
#include "engine/core/Time.h"
#include "engine/platform/NetworkState.h"
#include "engine/platform/PrefsStore.h"
#include "game/services/AdsManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/InAppManager.h"
#include "game/services/NoInternetManager.h"
#include "game/services/OvDataManager.h"
#include "game/services/OvManager.h"
#include "game/services/SettingManager.h"
#include "game/services/SoundManager.h"
#include "game/services/VibrationManager.h"
#include "tests/game/frame/GameTest.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <vector>

using namespace Orvel;
using namespace Orvel::Ambit;

namespace {

class ServicesTest : public test::GameTest {
protected:
    // The services root alone, with `config` as its configuration asset when given.
    OvManager& Services(const std::string& config = "") {
        // An empty `config` means the shipped configuration, not an empty one. Anything else is
        // written to a file first and the root is pointed at that.
        std::string path = "Configs/OvConfig";
        if (!config.empty()) {
            WriteFile("Configs/Test.json", config);
            path = "Configs/Test";
        }
        // The scene names no other manager; the ones the tests use are reached through the root.
        // The path is spliced in between two raw strings, the first of which ends with the opening
        // quote of the value.
        tw->LoadSceneJson(R"({"roots": [{"name": "OvManager", "components": [{"type": "OvManager", "configPath": ")" +
                          path + R"("}]}]})");
        return *OvManager::instance;
    }
    // A file that does not exist gives an empty list, not an error, so callers check the number of
    // lines before using them.
    std::vector<std::string> ReadLines(const std::filesystem::path& p) {
        std::vector<std::string> lines;
        std::ifstream in(p);
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        return lines;
    }
};

// ---- sound effects -----------------------------------------------------------------------------

TEST_F(ServicesTest, EverySoundTheGamePlaysIsInTheLibrary) {
    OvManager& root = Services();
    // The list must match the library exactly: 18 names here and 3 + 5 + 3 + 2 + 4 = 17 numbered
    // ones below make the 35 of the log line. A clip added to the library without a name here
    // fails the count.
    std::vector<std::string> names{"Win", "Lose", "SmashFloor", "Fireball", "WaterOn", "ElectrikOn", "FireCharge",
                                   "WaterCharge", "ElectrikCharge", "FlamethrowerLoop", "Watercanon",
                                   "ElectricityZapLoop", "WallBreak", "Landing", "GatesOpenFuturist", "ButtonPush", "Music", "Click"};
    for (int i = 1; i <= 3; ++i) names.push_back("Hit" + std::to_string(i));
    for (int i = 1; i <= 5; ++i) names.push_back("VoiceDeath" + std::to_string(i));
    for (int i = 1; i <= 3; ++i) names.push_back("ShootRock" + std::to_string(i));
    for (int i = 1; i <= 2; ++i) names.push_back("JumpVoice" + std::to_string(i));
    for (int i = 1; i <= 4; ++i) names.push_back("Footstep_Concrete" + std::to_string(i));
    for (auto& n : names) EXPECT_TRUE(root.soundManager->HasEffect(n)) << n;
    EXPECT_EQ(root.soundManager->EffectCount(), names.size());
    EXPECT_TRUE(tw->LogContains("[Sounds/Effects] : 35 SoundEffectClip load !"));
}

TEST_F(ServicesTest, RepeatsCloserThanDeltaOnOneChannelCollapse) {
    SoundManager& sound = *Services().soundManager;
    sound.PlayEffect("Hit1", 1, "", 0.03f);
    sound.PlayEffect("Hit1", 1, "", 0.03f);
    sound.PlayEffect("Hit1", 1, "other", 0.03f); // its own channel
    // Plays although Hit1 has just sounded with the same empty channel name: without a name,
    // different effects do not hold each other back.
    sound.PlayEffect("Hit2", 1, 1.1f, "", 0.03f);
    EXPECT_EQ(Plays("Hit1"), 2);
    EXPECT_EQ(Plays("Hit2"), 1);
    tw->Step(1, 0.02f);
    sound.PlayEffect("Hit1", 1, "", 0.03f);
    EXPECT_EQ(Plays("Hit1"), 2) << "0.02 s later: still dropped";
    // Now 0.04 s after the last sound that really played. The repeat dropped at 0.02 s did not
    // restart the interval; if it had, the gap would be only 0.02 s and this one would be dropped
    // as well.
    tw->Step(1, 0.02f);
    sound.PlayEffect("Hit1", 1, "", 0.03f);
    EXPECT_EQ(Plays("Hit1"), 3);

    // The interval counts game time: with time frozen every repeat is dropped.
    es::Time::timeScale = 0;
    tw->Step(10);
    sound.PlayEffect("Hit1", 1, "", 0.03f);
    EXPECT_EQ(Plays("Hit1"), 3);
}

TEST_F(ServicesTest, SoundSettingOffPlaysNothingAndLogsNothing) {
    OvManager& root = Services();
    root.settingManager->SetSound(false);
    EXPECT_FALSE(root.settingManager->GetSound());
    EXPECT_EQ(es::Prefs::Get().GetInt("AMBIT_SOUND1", 7), 0) << "saved under the services' own key";
    root.soundManager->PlayEffect("Win", 1, "", 0.03f);
    EXPECT_EQ(Plays("Win"), 0);
    EXPECT_FALSE(tw->LogContains("SOUNDMANAGER"));
    root.settingManager->SetSound(true);
    // No frame has passed since the muted call, so that call did not start the 0.03 s interval;
    // otherwise this one would be dropped.
    root.soundManager->PlayEffect("Win", 1, "", 0.03f);
    EXPECT_EQ(Plays("Win"), 1);
}

TEST_F(ServicesTest, UnknownSoundLogsAndPlaysNothing) {
    SoundManager& sound = *Services().soundManager;
    sound.PlayEffect("Hit4", 1, "", 0.03f);
    // A name is looked up in the library and not used as a path, so one that points to another
    // folder finds nothing.
    sound.PlayEffect("../Scenes/Main", 1, "", 0.03f);
    EXPECT_TRUE(audio.Record().empty());
    EXPECT_TRUE(tw->LogContains("[SOUNDMANAGER] EFFECT NOT FOUND Hit4"));
}

TEST_F(ServicesTest, LoopsReplaceTheChannelVoiceAndPauseOnlyLoops) {
    OvManager& root = Services();
    SoundManager& sound = *root.soundManager;
    // Pausing an effect that has not been played is silent, while pausing a one-shot that was
    // played, as with Landing below, is logged.
    sound.PauseEffect("Watercanon"); // never played: nothing
    EXPECT_FALSE(tw->LogContains("SOUNDMANAGER"));

    sound.PlayEffect("Watercanon", 0.5f, 1, true, "", 0.03f);
    es::VoiceId first = sound.LoopVoice("Watercanon");
    EXPECT_TRUE(audio.IsPlaying(first));
    // The frames let the 0.03 s interval run out. Without them the second call would count as a
    // repeat and the first voice would go on.
    tw->Step(3);
    sound.PlayEffect("Watercanon", 0.5f, 1, true, "", 0.03f);
    es::VoiceId second = sound.LoopVoice("Watercanon");
    EXPECT_FALSE(audio.IsPlaying(first)) << "replaced";
    EXPECT_TRUE(audio.IsPlaying(second));
    ASSERT_FALSE(audio.Record().empty());
    EXPECT_TRUE(audio.Record().back().loop);
    EXPECT_FLOAT_EQ(audio.Record().back().gain, 0.5f);
    // The voice is paused, not ended, and this is done by effect name without needing the voice
    // id.
    sound.PauseEffect("Watercanon");
    EXPECT_TRUE(audio.IsPaused(second));

    sound.PlayEffect("Landing", 0.5f, "", 0.03f);
    sound.PauseEffect("Landing");
    EXPECT_TRUE(tw->LogContains("[SOUNDMANAGER] EFFECT NOT FOUND OR NOT LOOPING Landing"));

    // Switching sound off stops what loops.
    sound.PlayEffect("FlamethrowerLoop", 0.5f, 1, true, "", 0.03f);
    es::VoiceId flame = sound.LoopVoice("FlamethrowerLoop");
    // The loop ends within this call, with no frame in between, so a long sound does not play on
    // after the player switches sound off.
    root.settingManager->SetSound(false);
    EXPECT_FALSE(audio.IsPlaying(flame));
}

// ---- haptics -----------------------------------------------------------------------------------

TEST_F(ServicesTest, HapticsFollowTheIntervalAndTheSetting) {
    OvManager& root = Services();
    VibrationManager& haptics = *root.vibrationManager;
    // Three calls give two pulses: the second heavy one is a repeat within 0.03 s, while the light
    // one counts separately although it uses the same empty channel.
    haptics.HeavyImpact(0.03f, "");
    haptics.HeavyImpact(0.03f, "");
    haptics.LightImpact(0.03f, "");
    ASSERT_EQ(haptics.Pulses().size(), 2u);
    EXPECT_EQ(haptics.Pulses()[0].strength, VibrationManager::Strength::Heavy);
    EXPECT_EQ(haptics.Pulses()[1].strength, VibrationManager::Strength::Light);
    tw->Step(2);
    haptics.HeavyImpact(0.03f, "");
    EXPECT_EQ(haptics.Pulses().size(), 3u);
    root.settingManager->SetVibration(false);
    tw->Step(2);
    // Medium has not been used before and the interval is over, so only the setting can be what
    // holds this pulse back.
    haptics.MediumImpact(0.03f, "");
    EXPECT_EQ(haptics.Pulses().size(), 3u);
}

// ---- ads ---------------------------------------------------------------------------------------

class AdsTest : public ServicesTest {
protected:
    // Level 5 is above the default first level with interstitials, which is 2, so tests built on
    // this helper see an ad unless their own configuration or pacing prevents it.
    AdsManager& Ads(const std::string& config) {
        OvManager& root = Services(config);
        root.OnGameStarted(5);
        return *root.adsManager;
    }
};

TEST_F(AdsTest, InterstitialCallsItsActionOnceAfterItCloses) {
    AdsManager& ads = Ads(R"({"interstitialDuration": 2})");
    int calls = 0;
    EXPECT_TRUE(ads.ShowInterstitial([&] { ++calls; }, -1, false));
    EXPECT_TRUE(ads.IsShowing());
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(ads.CloseAd()) << "no closing before the countdown ends";
    es::Time::timeScale = 0; // the ad counts real time
    // With game time frozen, 1.9 s leaves the 2 s ad open and a further 0.2 s closes it. No close
    // button is awaited here, because nothing is drawn.
    tw->StepSeconds(1.9f);
    EXPECT_EQ(calls, 0);
    tw->StepSeconds(0.2f);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(ads.IsShowing());
    tw->StepSeconds(3);
    EXPECT_EQ(calls, 1);
}

TEST_F(AdsTest, InterstitialWithNoAdToShowCallsItsActionAtOnce) {
    struct Case {
        const char* why;
        int level;
        bool adsRemoved;
    };
    // Each case has one reason for no ad: level 1 is below the configured 3, while level 5 would
    // be high enough but the ads are removed. The call returns false and still runs the action, so
    // a game that waits for it goes on.
    for (Case c : {Case{"below the first level with ads", 1, false}, Case{"ads removed", 5, true}}) {
        OvManager& root = Services(R"({"interstitialMinLevel": 3})");
        root.OnGameStarted(c.level);
        root.dataManager->SetAdsShow(!c.adsRemoved);
        int calls = 0;
        EXPECT_FALSE(root.adsManager->ShowInterstitial([&] { ++calls; }, -1, false)) << c.why;
        EXPECT_EQ(calls, 1) << c.why;
        // The ads setting is saved in the preferences, so the world and the saved values are both
        // cleared to keep one case from deciding the next.
        tw->world.Clear();
        es::Prefs::Get().DeleteAll();
    }
}

TEST_F(AdsTest, InterstitialsAreAtLeastTheIntervalApart) {
    AdsManager& ads = Ads(R"({"interstitialDuration": 1, "interstitialInterval": 30})");
    int calls = 0;
    ads.ShowInterstitial([&] { ++calls; }, -1, false);
    tw->StepSeconds(1.1f);
    ASSERT_EQ(calls, 1);
    // About 21 s after the first ad opened, still inside the 30 s interval, whether that is
    // counted from its opening or from its close.
    tw->StepSeconds(20);
    EXPECT_FALSE(ads.ShowInterstitial([&] { ++calls; }, -1, false));
    EXPECT_EQ(calls, 2) << "paced: called at once";
    EXPECT_TRUE(ads.ShowInterstitial([&] { ++calls; }, -1, true)) << "force skips the pacing";
    tw->StepSeconds(1.1f);
    EXPECT_EQ(calls, 3);
    // The forced ad counts for the pacing as well, so the test waits a full interval after it
    // before it expects an unforced ad.
    tw->StepSeconds(30);
    EXPECT_TRUE(ads.ShowInterstitial([&] { ++calls; }, -1, false));
    // A second request while one shows shows no other ad and waits for this one to close.
    EXPECT_FALSE(ads.ShowInterstitial([&] { calls += 10; }, -1, false));
    // The refused request adds 10 and the running one adds 1, so the total tells which actions
    // ran: still 3 while the ad is open, then 3 + 1 + 10 = 14 after it closes at 1 s.
    EXPECT_EQ(calls, 3);
    tw->StepSeconds(0.5f);
    EXPECT_EQ(calls, 3) << "not while the screen is covered";
    tw->StepSeconds(0.6f);
    EXPECT_EQ(calls, 14) << "both actions once the ad closed";
    EXPECT_FALSE(ads.IsShowing());
}

TEST_F(AdsTest, PositiveDelaiShowsAWaitingCoverFirst) {
    AdsManager& ads = Ads(R"({"interstitialDuration": 1})");
    int calls = 0;
    // The delay and the ad add up to 2 + 1 = 3 s: at 2.5 s the ad is still running, at 3.1 s it
    // has closed and the action has run.
    ads.ShowInterstitial([&] { ++calls; }, 2, false);
    tw->StepSeconds(2.5f);
    EXPECT_EQ(calls, 0);
    tw->StepSeconds(0.6f);
    EXPECT_EQ(calls, 1);
}

TEST_F(AdsTest, RewardedRewardsOnlyWhenWatchedToTheEnd) {
    AdsManager& ads = Ads(R"({"rewardedDuration": 3})");
    std::vector<bool> results;
    EXPECT_TRUE(ads.ShowRewarded([&](bool ok) { results.push_back(ok); }));
    // The refused request gets its false at once, while the first video keeps running and gives
    // its own answer later. Both push into one list, so the order of the answers is checked too.
    EXPECT_FALSE(ads.ShowRewarded([&](bool ok) { results.push_back(ok); })) << "one at a time";
    EXPECT_EQ(results, std::vector<bool>{false});
    tw->StepSeconds(3.1f);
    EXPECT_EQ(results, (std::vector<bool>{false, true}));

    ads.ShowRewarded([&](bool ok) { results.push_back(ok); });
    tw->StepSeconds(1);
    // A rewarded video accepts an early close, unlike an interstitial, and answers false. The long
    // wait after it shows that the countdown does not answer a second time.
    EXPECT_TRUE(ads.CloseAd());
    tw->StepSeconds(5);
    EXPECT_EQ(results, (std::vector<bool>{false, true, false}));
}

TEST_F(AdsTest, RewardedUnavailableAnswersFalseAtOnce) {
    // Every request gets an answer, even when no video can be offered, so the caller is not left
    // waiting.
    AdsManager& ads = Ads(R"({"rewardedAvailable": false})");
    std::vector<bool> results;
    EXPECT_FALSE(ads.ShowRewarded([&](bool ok) { results.push_back(ok); }));
    EXPECT_EQ(results, std::vector<bool>{false});
}

TEST_F(AdsTest, AdRunningWhenItsManagerGoesIsDropped) {
    // The empty string selects the shipped configuration, so the video runs with its duration.
    AdsManager& ads = Ads("");
    std::vector<bool> results;
    ads.ShowRewarded([&](bool ok) { results.push_back(ok); });
    // Destroying the manager drops the action altogether; it is not even answered with false,
    // since the objects it would reach may be gone by then.
    es::Destroy(&ads);
    tw->StepSeconds(20);
    EXPECT_TRUE(results.empty()) << "no call into objects that went with the scene";
}

// ---- configuration -----------------------------------------------------------------------------

TEST_F(ServicesTest, ConfigurationFallsBackToDefaultsFieldByField) {
    // One good field, one of the wrong type and one left out. The bad field falls back alone and
    // is named in the log; it does not spoil the good one beside it.
    OvManager& root = Services(R"({"InAppRemoveAds": "remove", "interstitialInterval": "soon"})");
    EXPECT_EQ(root.Config().InAppRemoveAds, "remove");
    EXPECT_FLOAT_EQ(root.Config().interstitialInterval, 30) << "wrong type: the default";
    EXPECT_EQ(root.Config().interstitialMinLevel, 2) << "missing: the default";
    EXPECT_TRUE(tw->LogContains("interstitialInterval"));
}

TEST_F(ServicesTest, MissingConfigurationGivesTheDefaults) {
    // Loads its own scene, because Services() writes or names a configuration that exists and this
    // test needs a path with nothing behind it.
    tw->LoadSceneJson(
        R"({"roots": [{"name": "OvManager", "components": [{"type": "OvManager", "configPath": "Configs/None"}]}]})");
    OvManager& root = *OvManager::instance;
    EXPECT_EQ(root.Config().InAppRemoveAds, "");
    EXPECT_TRUE(root.Config().rewardedAvailable);
    EXPECT_TRUE(tw->LogContains("[ JSON: Configs/None not found !"));
}

TEST_F(ServicesTest, ShippedConfigurationOffersTheRemoveAdsProduct) {
    // An empty product id makes BuyProductIDAdsRemove() refuse, so the shipped file has to name
    // one for the purchase to be on offer.
    EXPECT_FALSE(Services().Config().InAppRemoveAds.empty());
}

// ---- purchase ----------------------------------------------------------------------------------

TEST_F(ServicesTest, RemoveAdsNeedsTheConfirmStepAndIsSaved) {
    OvManager& root = Services(R"({"InAppRemoveAds": "com.test.removeads"})");
    InAppManager& store = *root.inAppManager;
    EXPECT_FALSE(store.ConfirmPurchase()) << "nothing pending";
    EXPECT_TRUE(store.BuyProductIDAdsRemove());
    EXPECT_TRUE(root.dataManager->GetAdsShow()) << "not bought before the confirm step";
    // Cancelling clears the pending purchase, so a late confirm finds nothing and the ads stay.
    // Only a new request followed by a confirm switches them off and saves 0.
    store.CancelPurchase();
    EXPECT_FALSE(store.ConfirmPurchase());
    store.BuyProductIDAdsRemove();
    EXPECT_TRUE(store.ConfirmPurchase());
    EXPECT_FALSE(root.dataManager->GetAdsShow());
    EXPECT_EQ(es::Prefs::Get().GetInt("AMBIT_ADSSHOW1", 7), 0);
    EXPECT_FALSE(store.BuyProductIDAdsRemove()) << "bought already";
}

TEST_F(ServicesTest, NoProductMeansNoPurchase) {
    EXPECT_FALSE(Services(R"({"InAppRemoveAds": ""})").inAppManager->BuyProductIDAdsRemove());
}

// ---- network check -----------------------------------------------------------------------------

// A network state that a test turns on and off, counting how often it is read.
struct FakeNetwork {
    // Read() is handed over as a plain function with no object behind it, so its state has to be
    // static.
    static inline bool online = true;
    static inline int reads = 0;
    static bool Read() {
        ++reads;
        return online;
    }
    // Resets the count as well, because the static values survive from one test to the next.
    static void Install(bool on) {
        online = on;
        reads = 0;
        es::NetworkState::SetReader(Read);
    }
};

TEST_F(ServicesTest, NoNetworkShowsThePanelOnlyWhileAdsAreShown) {
    OvManager& root = Services();
    NoInternetManager& net = *root.noInternetManager;
    // The optional separates "not checked yet" from "offline", so the panel need not appear before
    // there is an answer.
    EXPECT_FALSE(net.IsReachable().has_value()) << "no answer before the first check";
    es::NetworkState::UseFixed(false);
    net.CheckInternet();
    EXPECT_EQ(net.IsReachable(), std::optional<bool>(false));
    EXPECT_TRUE(net.IsPanelShown());
    // The network stays off and no time passes, so the panel must follow the ads setting on the
    // next check even while the kept network answer is unchanged.
    root.dataManager->SetAdsShow(false);
    net.CheckInternet();
    EXPECT_FALSE(net.IsPanelShown());
}

TEST_F(ServicesTest, TheNetworkIsReadOncePerIntervalAndChangesShowAtTheNextRead) {
    OvManager& root = Services(R"({"internetCheckInterval": 1})");
    NoInternetManager& net = *root.noInternetManager;
    FakeNetwork::Install(true);
    // Checks before it steps, so the first call falls at the very start and reads the network
    // then. It runs on unscaled time and may overshoot the end by part of a frame.
    auto everyFrame = [&](float seconds) { // the home screen's per-frame call
        double end = es::Time::unscaledTime + seconds;
        while (es::Time::unscaledTime < end) {
            net.CheckInternet();
            tw->Step();
        }
    };
    everyFrame(0.5f);
    EXPECT_EQ(FakeNetwork::reads, 1) << "read on the first frame, then kept";
    EXPECT_FALSE(net.IsPanelShown());
    FakeNetwork::online = false;
    // 0.5 + 0.4 = 0.9 s is still within the first 1 s interval; the 0.2 s that follow reach 1.1 s
    // and bring the second read.
    everyFrame(0.4f);
    EXPECT_FALSE(net.IsPanelShown()) << "the kept answer holds until the interval is over";
    everyFrame(0.2f);
    EXPECT_TRUE(net.IsPanelShown());
    EXPECT_EQ(FakeNetwork::reads, 2);
    FakeNetwork::online = true;
    // From 1.1 s to 4.1 s the reads come at about 2, 3 and 4 s, which with the two before makes 5.
    everyFrame(3.0f);
    EXPECT_FALSE(net.IsPanelShown());
    EXPECT_EQ(FakeNetwork::reads, 5) << "one read a second over 4.1 s of frames";
}

// ---- analytics ---------------------------------------------------------------------------------

TEST_F(ServicesTest, GameReportsAreJsonLinesInTheDataDirectory) {
    OvManager& root = Services();
    root.OnGameStarted(3);
    tw->StepSeconds(2);
    // Gets only the result and the score; the level and the duration in the report come from the
    // start call, so a start has to come first. The duration check allows 0.05 s, because time
    // moves in whole frames.
    root.OnGameFinished(true, 0);
    auto lines = ReadLines(dir / "data" / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 2u);
    auto start = nlohmann::json::parse(lines[0]);
    auto end = nlohmann::json::parse(lines[1]);
    EXPECT_EQ(start["event"], "game_start");
    EXPECT_EQ(start["level"], 3);
    EXPECT_EQ(end["event"], "game_end");
    EXPECT_EQ(end["level"], 3);
    EXPECT_EQ(end["complete"], true);
    EXPECT_EQ(end["score"], 0);
    EXPECT_NEAR(end["duration"].get<double>(), 2.0, 0.05);
}

TEST_F(ServicesTest, AnalyticsLogIsRotatedAtItsBound) {
    OvManager& root = Services(R"({"analyticsMaxBytes": 2000})");
    for (int i = 0; i < 100; ++i) root.OnGameStarted(i);
    auto file = dir / "data" / "analytics.jsonl";
    EXPECT_LE(std::filesystem::file_size(file), 2000u);
    // The older events are kept beside the log under a ".1" ending. file_size throws when the file
    // does not exist, so this line also proves that a rotation took place.
    EXPECT_LE(std::filesystem::file_size(file.string() + ".1"), 2000u);
    auto lines = ReadLines(file);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(nlohmann::json::parse(lines.back())["level"], 99) << "the newest events are kept";
}

TEST_F(ServicesTest, FrameRateAveragesRoundHalvesToEven) {
    // The video has to outlast the frames stepped below, or part of them would count as time
    // without ads.
    OvManager& root = Services(R"({"rewardedDuration": 100})");
    AnalyticsManager& stats = *root.analyticsManager;
    EXPECT_EQ(stats.GetFps(), 0);
    EXPECT_EQ(stats.GetFpsAds(), 0);
    // 9 frames over 2 s: 4.5 -> 4.
    tw->Step(7, 0.25f);
    // 7 x 0.25 + 2 x 0.125 = 2 s. These steps are exact in binary, so the average is exactly 4.5
    // and the rounding rule alone decides the result.
    tw->Step(2, 0.125f);
    EXPECT_EQ(stats.GetFps(), 4);
    EXPECT_EQ(stats.GetFpsNoAds(), 4);
    EXPECT_EQ(stats.GetFpsAds(), 0);
    // With an ad showing: 11 frames over 2 s, 5.5 -> 6 (and 20 frames over 4 s in all).
    root.adsManager->ShowRewarded(nullptr);
    tw->Step(5, 0.25f);
    // 5 x 0.25 + 6 x 0.125 = 2 s again. 5.5 goes up to 6 while 4.5 went down to 4, which neither
    // cutting off nor rounding halves up would give. The average without ads stays at 4, as these
    // frames do not count for it.
    tw->Step(6, 0.125f);
    EXPECT_EQ(stats.GetFpsAds(), 6);
    EXPECT_EQ(stats.GetFps(), 5);
    EXPECT_EQ(stats.GetFpsNoAds(), 4);
}

} // namespace

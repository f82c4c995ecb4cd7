// The game's requests to the Java host. Each one is a single static Java call through
// tarnel::host(); the game never waits for an answer.
//
//   demoClass::ZULPromotion_HideMoreButton();
//   demoClass::My_LanguageCodeIs(LanguageID);
#pragma once

class demoClass {
public:
    // The host shows / hides its more-games button.
    static void ZULPromotion_ShowMoreButton();
    static void ZULPromotion_HideMoreButton();
    // true: the title screen is showing and the host may show its promotion popup.
    static void ZULPromotion_ShowHomeScreenPopup(bool onTitleScreen);
    // Hands the language number to the host as decimal text.
    static void My_LanguageCodeIs(int languageNumber);
    // The title screen's Back key belongs to the host.
    static void TitleScreenBackKey();
    static void ShowFullScreenAd();
    // The host shares "Image_Save.png", just written to the writable folder.
    static void Open_Share_Sheet();

    // Applies ScalePixels to the running scene: anchored at its top centre, animated to the
    // new vertical scale over 0.5 s and stored as "Scale_Ratio" when it changes.
    static void ScaleMyView_Global();
};

#include "ui/SafeAreaCanvas.h"

#include "engine/scene/Fields.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

std::vector<SafeAreaCanvas*> SafeAreaCanvas::helpers;
engine::Event<> SafeAreaCanvas::OnResolutionOrOrientationChanged;
bool SafeAreaCanvas::screenChangeVarsInitialized = false;
ScreenOrientation SafeAreaCanvas::lastOrientation = ScreenOrientation::LandscapeLeft;
engine::Vector2 SafeAreaCanvas::lastResolution{0, 0};
engine::Rect SafeAreaCanvas::lastSafeArea;

void SafeAreaCanvas::Describe(engine::Fields<SafeAreaCanvas>& f) {
    f("canvas", &SafeAreaCanvas::canvas);
    f("rectTransform", &SafeAreaCanvas::rectTransform);
    f("safeAreaTransform", &SafeAreaCanvas::safeAreaTransform);
}

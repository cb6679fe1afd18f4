/*
 * Registers the three references of the canvas rig under their field names and does no layout
 * work.
 */
#include "ui/SafeAreaCanvas.h"

#include "engine/scene/Fields.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

void SafeAreaCanvas::Describe(engine::Fields<SafeAreaCanvas>& f) {
    f("canvas", &SafeAreaCanvas::canvas);
    f("rectTransform", &SafeAreaCanvas::rectTransform);
    f("safeAreaTransform", &SafeAreaCanvas::safeAreaTransform);
}

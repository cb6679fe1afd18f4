#include "ui/DialogDemo.h"

#include "engine/runtime/Log.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "ui/BasicDialog.h"
#include "ui/DialogMgr.h"
#include "ui/PfRes.h"
#include "ui/ToastMgr.h"

void DialogDemo::Describe(engine::Fields<DialogDemo>& f) {
    f("title", &DialogDemo::title);
    f("content", &DialogDemo::content);
    f("leftText", &DialogDemo::leftText);
    f("rightText", &DialogDemo::rightText);
    f("toastText", &DialogDemo::toastText);
    f("leftToast", &DialogDemo::leftToast);
    f("rightToast", &DialogDemo::rightToast);
}

void DialogDemo::Start() {
    Common::DialogMgr* host = Common::DialogMgr::instance;
    Common::PfRes* res = Common::PfRes::Instance;
    if (!host || !res) {
        engine::Log::Error("DialogDemo: no dialog host in the scene");
        return;
    }
    engine::GameObject* copy = host->ShowDialog(res->pf_BasicDialog.Get());
    auto* dialog = copy ? copy->GetComponent<Common::BasicDialog>() : nullptr;
    if (!dialog) {
        engine::Log::Error("DialogDemo: the basic dialog template has no BasicDialog");
        return;
    }
    dialog->SetupWindowUI(title, content, leftText, rightText);
    auto tip = [](std::string text) {
        return [text] {
            if (Common::ToastMgr::instance) Common::ToastMgr::instance->Tip(text);
        };
    };
    dialog->SetupActions(tip(leftToast), tip(rightToast));
    if (Common::ToastMgr::instance) Common::ToastMgr::instance->Tip(toastText);
}

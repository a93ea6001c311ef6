// The library's side of the message exchange with its host: the host's
// notification callback and the messages the host relays with QuorOnMessage.
#include "DlgFormulaMan.h"
#include "FormixState.h"

#include <Expression.h>
#include <ExpressionMap.h>
#include <RegisteredMessages.h>
#include <SharedObjects.h>

#include <memory>
#include <string>

int NotifyHostFormula(CExpression* formula, int code)
{
    const HostNotifyFn notify = Formix().host.notify;
    if (!notify)
        return 0;
    if (!formula) {
        notify(nullptr, 1, nullptr, code);
        return 1;
    }
    CExpressionMap* formulas = GetSharedMaps().formulas;
    CValue* entry = nullptr;
    if (!formulas || !formulas->LookupExpression(formula->GetName(), formula->GetKind(), entry) || !entry)
        return 0;
    notify(entry, 1, nullptr, code);
    return 1;
}

namespace host_exchange {

// "Compile Drag Data" from the host with a new source text for a formula of
// the shared map: the entry gets a newly compiled formula, or stays as it is
// when the text does not compile. The new formula keeps the old one's kind,
// name, flags, texts, password, parameters and period.
int ReplaceFormulaSource(const std::string& source, CExpression* old)
{
    const SharedFormulaMaps& maps = GetSharedMaps();
    CValue* found = nullptr;
    if (!old || !maps.formulas || !maps.formulas->LookupExpression(old->GetName(), old->GetKind(), found))
        return 0;
    auto* entry = dynamic_cast<CExpValue*>(found);
    if (!entry)
        return 0;
    CExpression* held = entry->GetFormula();
    auto formula = std::make_unique<CExpression>(maps.formulas, maps.namedValues, maps.functions);
    if (held)
        formula->Copy(held);  // kind, flags, texts, password, parameters, period
    if (formula->Compile(source) != 0)
        return 0;
    formula->SetName(old->GetName());
    formula->SetFlag(0x10);
    delete held;
    entry->SetFormula(formula.release());
    return 1;
}

int RelayToFocus(WindowExchangeRecord* record)
{
    CDlgFormulaMan* manager = GetFormulaMan();
    if (!record || manager->IsWindowVisible())
        return 0;
    const HWND focus = ::GetFocus();
    if (!focus || !::IsWindow(focus))
        return 0;
    if (!::IsChild(manager->m_hWnd, focus))
        ::SetFocus(manager->m_hWnd);
    record->target = focus.id;
    ::SendMessage(focus, record->message, WPARAM(record->wParam), LPARAM(record->lParam));
    return 1;
}

}  // namespace host_exchange

int OnHostMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    CDlgFormulaMan* manager = GetFormulaMan();
    if (!manager || !manager->m_hWnd)
        return 0;
    if (message == g_msgCompileDragData) {
        if (lParam == 0 || wParam == 0)
            return 0;
        if (wParam == 0x100A) {
            manager->SendMessage(message, wParam, lParam);
            return 0;
        }
        const auto* source = reinterpret_cast<const std::string*>(wParam);
        return host_exchange::ReplaceFormulaSource(*source, reinterpret_cast<CExpression*>(lParam));
    }
    if (message == g_msgWindowDataExchange)
        return host_exchange::RelayToFocus(reinterpret_cast<WindowExchangeRecord*>(lParam));
    manager->SendMessage(message, wParam, lParam);
    return 0;
}

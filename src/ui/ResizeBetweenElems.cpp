/*
 * Computes the offsets when the component is enabled, so a later change in the neighbours takes
 * effect at the next enabling.
 */
#include "ui/ResizeBetweenElems.h"

#include "engine/ui/RectTransform.h"

void ResizeBetweenElems::Awake()
{
    if (!mRT)
        mRT = GetComponent<eng::RectTransform>();
    if (mRT)
        mDefSize = mRT->sizeDelta();
}

void ResizeBetweenElems::OnEnable()
{
    eng::RectTransform* rt = mRT.Get();
    if (!rt || !topRT || !bottomRT)
        return;
    // A bottom element 100 high at y 20 gives 120; a top one 80 high at y -10 gives -90.
    rt->SetOffsetMin({0.0f, bottomRT->rect().height + bottomRT->anchoredPosition().y});
    rt->SetOffsetMax({rt->offsetMax().x, -(topRT->rect().height - topRT->anchoredPosition().y)});
}

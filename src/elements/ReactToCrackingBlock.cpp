/*
 * Passes a solid contact on to the touched block when it has both the tag and the component.
 */
#include "elements/ReactToCrackingBlock.h"

#include "elements/CrackingBlock.h"
#include "elements/ElementTags.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Contact.h"

namespace leapling {

void ReactToCrackingBlock::OnContactBegin(const Contact& contact) {
    SceneObject& other = contact.other->GetObject();
    if (!other.CompareTag(ElementTags::CrackingBlock)) return;
    // Repeated contacts do no harm, because Crack ignores calls while the block is cracking.
    if (CrackingBlock* block = other.GetComponent<CrackingBlock>()) block->Crack();
}

}  // namespace leapling

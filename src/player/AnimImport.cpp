/*
 * Registers the fields of AnimImport with the type builder, each under its own member name; the
 * settings are only described here, not acted on.
 */
#include "player/AnimImport.h"

namespace sl {

void AnimImport::Describe(TypeBuilder<AnimImport>& b) {
    b.Field("m_animations", &AnimImport::m_animations)
        .Field("m_packingTag", &AnimImport::m_packingTag)
        .Field("m_sourcePSD", &AnimImport::m_sourcePSD)
        .Field("m_sourceDirectory", &AnimImport::m_sourceDirectory)
        .Field("m_deleteImportedPngs", &AnimImport::m_deleteImportedPngs)
        .Field("m_spriteDirectory", &AnimImport::m_spriteDirectory);
}

} // namespace sl

/*
 * Fills the animator handle from the scene field mAni.
 */
#include "effects/chest_item.h"

#include "platform/data/field_reader.h"

void ChestItem::readFields(platform::FieldReader& fields) {
    fields.read("mAni", mAni);
}

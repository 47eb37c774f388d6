#pragma once
// The stored tracing options: what a dropped image file or a pasted picture
// is traced with, and what the Import Image dialog's "Default" box stores.
#include "tracing/bitmaptracer.h"

namespace tsy {

class TRegistrySettings;

// A damaged value reads as its default.
TTraceOptions StoredTraceOptions(TRegistrySettings& Settings);
// MinPoints and MaxPoints are not stored: the stored minimum is only for
// imports without the dialog.
void StoreTraceOptions(TRegistrySettings& Settings, const TTraceOptions& Options);

}  // namespace tsy

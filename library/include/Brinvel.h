/* Brinvel: the vector road-map library. These 15 functions are its whole
 * boundary.
 *
 * Conventions
 * - Handles are opaque: a BrinvelHandle is the address of a map that
 *   CreateMap allocated; 0 means no map. The library owns the map until the
 *   handle is released, once, with CloseMapHandle. Opening a map never
 *   releases another one.
 * - Results are bytes: 1 success, 0 failure, unless a function says otherwise.
 *   Further results come back through pointer arguments into buffers that the
 *   caller owns; text buffers are 1024 bytes (at most 1023 characters and a
 *   terminating zero). Texts are single-byte code page 1251.
 * - A null handle gives the failure result (0; PointInsideCard: 2) and does
 *   nothing. The one function that can do without its handle is
 *   ImagePointSetGet with skip set, which looks at the type code alone.
 *   Any other handle must be one that CreateMap returned and that is still
 *   open.
 * - A null pointer argument that a function needs (a path, a bitmap, a
 *   canvas to draw on, an output of PrintPointMap, InversePointDll,
 *   SetParameters, PrioritySetGet or SetGetTypeProjections) gives the
 *   failure result, with nothing written and nothing changed, except where a
 *   function below says more. Some pointers may be left out as null: the
 *   outputs of CreateMap and the text of FunctionSelectingObjectsDll
 *   (nothing is written there; the call is made as with them), the field
 *   arguments of PaletteColorSetGet, and the progress callback and abort
 *   byte of DrawMap.
 * - The style tables, the priorities and the projection byte are library-wide.
 *   Calls are made one at a time, each returning before the next is made
 *   (from whichever thread); nothing is locked.
 * - No exception crosses this boundary: a failure inside gives the failure
 *   result.
 */
#ifndef BRINVEL_H
#define BRINVEL_H

#include <stdint.h>

#if defined(_WIN32) && !defined(_WIN64)
#define BRINVEL_CALL __stdcall
#else
#define BRINVEL_CALL
#endif

#if defined(_WIN32)
#define BRINVEL_EXPORT __declspec(dllexport)
#else
#define BRINVEL_EXPORT __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
class TBitmap;
class TCanvas;
extern "C" {
#else
typedef struct TBitmap TBitmap;
typedef struct TCanvas TCanvas;
#endif

typedef struct BrinvelMap* BrinvelHandle;

/* A class-library notification method handed over as code and object; the
 * library calls code(object, 0). */
typedef void (*BrinvelProgressCode)(void* object, void* sender);

/* Opens a text map (.mp) or an own-format map (.lxv), merges the maps of its
 * atlas folder and its numbered extension files, and fills the nine outputs
 * (name and copyright: 1024-byte buffers); an output left null is not
 * written. Returns 0, writing no output, for a null path, when the file
 * cannot be read, its extension is not read by the library, the reader
 * fails, or a .mp file holds neither a map header nor any object (an empty
 * or foreign file); a file that its reader rejects as damaged also beeps. */
BRINVEL_EXPORT BrinvelHandle BRINVEL_CALL CreateMap(const char* path, char* name, char* copyright,
                                                    double* west, double* south, double* east,
                                                    double* north, int32_t* lowestLevel,
                                                    int32_t* highestLevel, uint8_t* projection);

/* Draws the map's current view into the bitmap; dx/dy > 0 redraw the strip
 * at the left/top edge, < 0 at the right/bottom, both 0 the whole bitmap.
 * Returns 0 for a null handle or bitmap (nothing done), a view without
 * scale, or when the abort byte is set at the end. A null progressCode is
 * never called; a null abortFlag never aborts. */
BRINVEL_EXPORT uint8_t BRINVEL_CALL DrawMap(BrinvelHandle map, TBitmap* bitmap, int32_t dx,
                                            int32_t dy, BrinvelProgressCode progressCode,
                                            void* progressObject, const volatile uint8_t* abortFlag);

/* Releases a map. Returns 0 for a null handle, else 1. */
BRINVEL_EXPORT uint8_t BRINVEL_CALL CloseMapHandle(BrinvelHandle map);

/* Degrees to pixels at the given zoom. 0 with nothing written for a null
 * handle, x or y, or when the scale comes out 0; 0 with only x written for
 * an unknown projection. */
BRINVEL_EXPORT uint8_t BRINVEL_CALL PrintPointMap(BrinvelHandle map, double zoom, double longitude,
                                                  double latitude, double* x, double* y);

/* Saves the map in the own format; the path's extension becomes ".lxv".
 * 0 for a null path or handle, when the file cannot be created or written
 * completely, or when an existing file of that name is not a regular file or
 * not writable by the caller; an existing file is replaced only after a
 * complete write. Saves of one file by other processes at the same time do
 * not refuse each other: the file is the one that completed last. */
BRINVEL_EXPORT uint8_t BRINVEL_CALL SaveToFile(const char* path, BrinvelHandle map);

/* Sets the view: origin, zoom, level (0..9 chooses it; any other value asks
 * for the automatic choice; receives the level in force) and scale
 * denominator. 0 when the view has no scale afterwards; 0 with the view
 * unchanged for a null handle or level. */
BRINVEL_EXPORT uint8_t BRINVEL_CALL SetParameters(BrinvelHandle map, int32_t originX,
                                                  int32_t originY, double zoom, int32_t* level,
                                                  double scale);

/* Selects the object under pixel (x, y) and writes its description into the
 * 1024-byte text. 0 for a null handle (text untouched), for a null bitmap
 * or a view without scale (nothing selected; only the text's first byte is
 * written, a zero); else 1 when the selection changed, 0 when not. A null
 * text is left out: the selection is made as with one. */
BRINVEL_EXPORT uint8_t BRINVEL_CALL FunctionSelectingObjectsDll(BrinvelHandle map, TBitmap* bitmap,
                                                                int32_t x, int32_t y, char* text);

/* Reads (set 0) or writes (set != 0) a type's colours, widths, pen style and
 * label font. kind: 0 polyline, 1 polygon, 2 POI (uses arguments 7..12
 * only). 0 when the code is not in the kind's table; 1 for a kind above 2,
 * without effect. A null field argument is neither read nor written. */
BRINVEL_EXPORT uint8_t BRINVEL_CALL PaletteColorSetGet(int32_t code, uint32_t* lineColor,
                                                       uint32_t* secondColor, int32_t* width,
                                                       int32_t* innerWidth, int32_t* penStyle,
                                                       int32_t* fontSize, int32_t* fontWeight,
                                                       uint8_t* italic, uint8_t* underline,
                                                       uint32_t* labelColor, uint8_t* fontFace,
                                                       uint8_t kind, uint8_t set);

/* Pixels of the current view to degrees. 0 with nothing written for a null
 * handle, longitude or latitude, or when the view has no scale; 0 with only
 * the longitude written for an unknown projection. */
BRINVEL_EXPORT uint8_t BRINVEL_CALL InversePointDll(BrinvelHandle map, double* longitude,
                                                    double* latitude, double x, double y);

/* Reads or writes a type's drawing priority (the low byte is kept). 0 when
 * the code is not in the kind's table; 1 for a kind above 2, without effect.
 * A null value gives 0 with nothing changed (for a kind above 2 still 1). */
BRINVEL_EXPORT uint8_t BRINVEL_CALL PrioritySetGet(int32_t code, int32_t* value, uint8_t kind,
                                                   uint8_t set);

/* Draws the icon of a POI type with its top-left corner at (x, y) unless
 * skip is set. 0 when the code is not a known POI type, else 1. With skip
 * set only the code is looked at, so the handle and the canvas may be null;
 * without it a null handle or canvas gives 0 and draws nothing. */
BRINVEL_EXPORT uint8_t BRINVEL_CALL ImagePointSetGet(BrinvelHandle map, int32_t code,
                                                     TCanvas* canvas, int32_t x, int32_t y,
                                                     uint8_t skip);

/* 0 outside the map's coverage, 1 inside, 2 no answer (a null handle, no
 * view scale, or no coverage polygons). */
BRINVEL_EXPORT uint8_t BRINVEL_CALL PointInsideCard(BrinvelHandle map, double longitude,
                                                    double latitude);

/* Sets (set != 0) or reads the projection used for maps opened afterwards:
 * 0 plain, 1 Mercator. Setting 2 or more, or a null projection, gives 0 and
 * changes nothing. */
BRINVEL_EXPORT uint8_t BRINVEL_CALL SetGetTypeProjections(uint8_t* projection, uint8_t set);

/* Writes the atlas address index beside path (its extension becomes ".lxa").
 * 0 for a null path or handle and when anything fails, also when an
 * existing file of that name is not a regular file or not writable by the
 * caller; an existing index is replaced only after a complete write. */
BRINVEL_EXPORT uint8_t BRINVEL_CALL FunctionHKEdition(const char* path, BrinvelHandle map);

/* Re-projects the open map and/or re-sorts it by the current priorities.
 * 1 when every step asked for succeeded; 0 for a null handle. */
BRINVEL_EXPORT uint8_t BRINVEL_CALL ChangeProjectionAndPriority(BrinvelHandle map,
                                                                uint8_t changeProjection,
                                                                uint8_t newProjection,
                                                                uint8_t changePriorities);

#ifdef __cplusplus
}
#endif

#endif

// libcdio and its audio readers (cdda, paranoia), opened at the first use of a drive or a disc image:
// loading them with the program would delay its window and hold their memory from the start. A
// library that cannot be opened fails its calls the library's own way (no drive, no disc).
#include "platform/LateLibrary.h"

#include <cdio/cdio.h>
#include <cdio/cdtext.h>
#include <cdio/logging.h>
#include <cdio/mmc.h>
#include <cdio/paranoia/cdda.h>
#include <cdio/paranoia/paranoia.h>
#include <cdio/read.h>

namespace {
// Without libcdio, CdioDrive::load ends in one of its ordinary failures. An empty device name gets
// null from cdio_get_default_device, and load answers that no CD drive was found. A drive's path
// gets null from cdio_open, and load says that the drive cannot be opened. A regular file without
// a known ending gets false from cdio_is_tocfile and cdio_is_nrg and null from cdio_is_cuefile, so
// load calls it neither a drive nor an image.
LateLibrary cdioLibrary(HORAVOX_CDIO_SONAME);
// This library works on a CdIo_t that libcdio has already opened, so load comes to it only after
// finding audio tracks. Its fallbacks must read as failure there: null from
// cdio_cddap_identify_cdio, and -1 from cdio_cddap_open, where 0 means success. A fallback of 0
// would let load go on to paranoia with a drive that was not opened.
LateLibrary cddaLibrary(HORAVOX_CDIO_CDDA_SONAME);
// The last link of the chain: cdio_paranoia_init takes the cdrom_drive_t that the cdda library
// made. When it gives null, load reports that the disc cannot be read and releases the handles
// below it. A null from cdio_paranoia_read_limited makes CdioDrive::read fill that sector with
// silence and return false.
LateLibrary paranoiaLibrary(HORAVOX_CDIO_PARANOIA_SONAME);
} // namespace

HORAVOX_LATE_FUNCTION(cdioLibrary, CdIo_t *, cdio_open, (const char *psz_source, driver_id_t driver_id),
                      (psz_source, driver_id), nullptr)
HORAVOX_LATE_FUNCTION(cdioLibrary, CdIo_t *, cdio_open_bincue, (const char *psz_cue_name), (psz_cue_name),
                      nullptr)
HORAVOX_LATE_FUNCTION(cdioLibrary, CdIo_t *, cdio_open_cdrdao, (const char *psz_toc_name), (psz_toc_name),
                      nullptr)
HORAVOX_LATE_FUNCTION(cdioLibrary, CdIo_t *, cdio_open_nrg, (const char *psz_source), (psz_source), nullptr)
HORAVOX_LATE_FUNCTION(cdioLibrary, void, cdio_destroy, (CdIo_t * p_cdio), (p_cdio), )
HORAVOX_LATE_FUNCTION(cdioLibrary, void, cdio_free, (void *p_memory), (p_memory), )
HORAVOX_LATE_FUNCTION(cdioLibrary, char **, cdio_get_devices, (driver_id_t driver_id), (driver_id), nullptr)
HORAVOX_LATE_FUNCTION(cdioLibrary, void, cdio_free_device_list, (char *device_list[]), (device_list), )
HORAVOX_LATE_FUNCTION(cdioLibrary, char *, cdio_get_default_device, (const CdIo_t *p_cdio), (p_cdio), nullptr)
HORAVOX_LATE_FUNCTION(cdioLibrary, cdtext_t *, cdio_get_cdtext, (CdIo_t * p_cdio), (p_cdio), nullptr)
HORAVOX_LATE_FUNCTION(cdioLibrary, const char *, cdtext_get_const,
                      (const cdtext_t *p_cdtext, cdtext_field_t field, track_t track),
                      (p_cdtext, field, track), nullptr)
HORAVOX_LATE_FUNCTION(cdioLibrary, track_t, cdio_get_first_track_num, (const CdIo_t *p_cdio), (p_cdio),
                      CDIO_INVALID_TRACK)
HORAVOX_LATE_FUNCTION(cdioLibrary, track_t, cdio_get_num_tracks, (const CdIo_t *p_cdio), (p_cdio),
                      CDIO_INVALID_TRACK)
HORAVOX_LATE_FUNCTION(cdioLibrary, track_format_t, cdio_get_track_format,
                      (const CdIo_t *p_cdio, track_t i_track), (p_cdio, i_track), TRACK_FORMAT_ERROR)
HORAVOX_LATE_FUNCTION(cdioLibrary, lsn_t, cdio_get_track_lsn, (const CdIo_t *p_cdio, track_t i_track),
                      (p_cdio, i_track), CDIO_INVALID_LSN)
HORAVOX_LATE_FUNCTION(cdioLibrary, lsn_t, cdio_get_track_pregap_lsn, (const CdIo_t *p_cdio, track_t i_track),
                      (p_cdio, i_track), CDIO_INVALID_LSN)
HORAVOX_LATE_FUNCTION(cdioLibrary, driver_return_code_t, cdio_get_last_session,
                      (CdIo_t * p_cdio, lsn_t *i_last_session), (p_cdio, i_last_session), DRIVER_OP_ERROR)
HORAVOX_LATE_FUNCTION(cdioLibrary, int, cdio_get_media_changed, (CdIo_t * p_cdio), (p_cdio), DRIVER_OP_ERROR)
HORAVOX_LATE_FUNCTION(cdioLibrary, bool, cdio_is_nrg, (const char *psz_nrg), (psz_nrg), false)
HORAVOX_LATE_FUNCTION(cdioLibrary, bool, cdio_is_tocfile, (const char *psz_toc), (psz_toc), false)
HORAVOX_LATE_FUNCTION(cdioLibrary, driver_return_code_t, cdio_read_audio_sectors,
                      (const CdIo_t *p_cdio, void *p_buf, lsn_t i_lsn, uint32_t i_blocks),
                      (p_cdio, p_buf, i_lsn, i_blocks), DRIVER_OP_ERROR)
HORAVOX_LATE_FUNCTION(cdioLibrary, driver_return_code_t, cdio_eject_media, (CdIo_t * *p_cdio), (p_cdio),
                      DRIVER_OP_ERROR)
HORAVOX_LATE_FUNCTION(cdioLibrary, driver_return_code_t, cdio_close_tray,
                      (const char *psz_drive, driver_id_t *p_driver_id), (psz_drive, p_driver_id),
                      DRIVER_OP_ERROR)
HORAVOX_LATE_FUNCTION(cdioLibrary, cdio_log_handler_t, cdio_log_set_handler, (cdio_log_handler_t new_handler),
                      (new_handler), nullptr)
HORAVOX_LATE_FUNCTION(cdioLibrary, int, mmc_get_tray_status, (const CdIo_t *p_cdio), (p_cdio),
                      DRIVER_OP_ERROR)

HORAVOX_LATE_FUNCTION(cddaLibrary, cdrom_drive_t *, cdio_cddap_identify_cdio,
                      (CdIo_t * p_cdio, int messagedest, char **ppsz_messages),
                      (p_cdio, messagedest, ppsz_messages), nullptr)
HORAVOX_LATE_FUNCTION(cddaLibrary, int, cdio_cddap_open, (cdrom_drive_t * d), (d), -1)
HORAVOX_LATE_FUNCTION(cddaLibrary, bool, cdio_cddap_close_no_free_cdio, (cdrom_drive_t * d), (d), false)

HORAVOX_LATE_FUNCTION(paranoiaLibrary, cdrom_paranoia_t *, cdio_paranoia_init, (cdrom_drive_t * d), (d),
                      nullptr)
HORAVOX_LATE_FUNCTION(paranoiaLibrary, void, cdio_paranoia_free, (cdrom_paranoia_t * p), (p), )
HORAVOX_LATE_FUNCTION(paranoiaLibrary, void, cdio_paranoia_modeset, (cdrom_paranoia_t * p, int mode_flags),
                      (p, mode_flags), )
HORAVOX_LATE_FUNCTION(paranoiaLibrary, lsn_t, cdio_paranoia_seek,
                      (cdrom_paranoia_t * p, int32_t seek, int whence), (p, seek, whence), CDIO_INVALID_LSN)
HORAVOX_LATE_FUNCTION(paranoiaLibrary, int16_t *, cdio_paranoia_read_limited,
                      (cdrom_paranoia_t * p, void (*callback)(long int, paranoia_cb_mode_t), int max_retries),
                      (p, callback, max_retries), nullptr)

# The app's own build settings: what the game trusts is compiled in, so no settings file in a data
# folder can change it.
#   SEEKCOZY_BUNDLE_ID            the app's bundle identifier that every store receipt must name
#   SEEKCOZY_RECEIPT_PUBLIC_KEY   the store's receipt-signing public key (Ed25519, 64 hex characters)
# The local stand-in store signs its receipts with the private half. A real store keeps that key on its
# own side; the stand-in only exists on the desktop, so only the desktop build carries its seed, and
# only in the stand-in's own code (never in the game's content or the browser build). Set
# SEEKCOZY_STORE_SIGNING_SEED empty and the stand-in store cannot start.
set(SEEKCOZY_BUNDLE_ID "com.quillmoss.seekcozy" CACHE STRING "Bundle identifier the store receipts must name")
set(SEEKCOZY_RECEIPT_PUBLIC_KEY "9af214619e1a952bb44fafb7e303e38953561e2b9f8de359d434b75b4500350d"
  CACHE STRING "Public key (hex) of the store's receipt signatures")
if(EMSCRIPTEN)
  set(SEEKCOZY_STORE_SIGNING_SEED "")
else()
  set(SEEKCOZY_STORE_SIGNING_SEED "248f36712f2656683689ecf2b3c8b0100942e0f6ffb4b796c68460707d91bd2c"
    CACHE STRING "Signing seed (hex) of the desktop stand-in store; matches SEEKCOZY_RECEIPT_PUBLIC_KEY")
endif()

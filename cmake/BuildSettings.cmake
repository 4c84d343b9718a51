# The app's own build settings: what the game trusts and the outside SDKs' account keys are compiled in
# (src/core/BuildSettings.cpp), so no settings file in a data folder can change them.
#   SEEKCOZY_BUNDLE_ID            the app's bundle identifier that every store receipt must name
#   SEEKCOZY_RECEIPT_PUBLIC_KEY   the store's receipt-signing public key (Ed25519, 64 hex characters)
#   SEEKCOZY_STORE_LISTING_URL    the game's page in the store (desktop; Android opens market://)
#   SEEKCOZY_PRIVACY_POLICY_URL   the privacy-policy page
#   SEEKCOZY_INTERNET_PROBE_URL   what the internet check probes (platform setting internet.probe_url
#                                 overrides it for tests)
#   SEEKCOZY_AD_APP_KEY           the ad network's application key
#   SEEKCOZY_ATTRIBUTION_DEV_KEY  the attribution SDK's developer key
# The local stand-in store signs its receipts with the private half. A real store keeps that key on its
# own side; the stand-in only exists on the desktop, so only the desktop build carries its seed, and
# only in the stand-in's own code (never in the game's content or the browser build). Set
# SEEKCOZY_STORE_SIGNING_SEED empty and the stand-in store cannot start.
set(SEEKCOZY_BUNDLE_ID "com.quillmoss.seekcozy" CACHE STRING "Bundle identifier the store receipts must name")
set(SEEKCOZY_RECEIPT_PUBLIC_KEY "9af214619e1a952bb44fafb7e303e38953561e2b9f8de359d434b75b4500350d"
  CACHE STRING "Public key (hex) of the store's receipt signatures")
set(SEEKCOZY_STORE_LISTING_URL "https://play.google.com/store/apps/details?id=${SEEKCOZY_BUNDLE_ID}"
  CACHE STRING "The game's page in the store")
set(SEEKCOZY_PRIVACY_POLICY_URL "https://seekcozy.example.org/privacy" CACHE STRING "The privacy-policy page")
set(SEEKCOZY_INTERNET_PROBE_URL "https://example.com/" CACHE STRING "What the internet check probes")
set(SEEKCOZY_AD_APP_KEY "5eec0a2d" CACHE STRING "The ad network's application key")
set(SEEKCOZY_ATTRIBUTION_DEV_KEY "Sk7qR2vN9xLm4TpW8aZc3E" CACHE STRING "The attribution SDK's developer key")
if(EMSCRIPTEN)
  set(SEEKCOZY_STORE_SIGNING_SEED "")
else()
  set(SEEKCOZY_STORE_SIGNING_SEED "248f36712f2656683689ecf2b3c8b0100942e0f6ffb4b796c68460707d91bd2c"
    CACHE STRING "Signing seed (hex) of the desktop stand-in store; matches SEEKCOZY_RECEIPT_PUBLIC_KEY")
endif()

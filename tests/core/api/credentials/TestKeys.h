#pragma once

// Key material made once with the openssl command line for these tests only. Nothing here
// protects anything.

namespace zentor::testkeys {

// One P-256 key in SEC1 form (what `openssl ecparam -genkey -noout` writes)...
inline constexpr const char* p256Sec1 =
    "-----BEGIN EC PRIVATE KEY-----\n"
    "MHcCAQEEIBrjMIAbyaEtV3yPhAsbAAeUIBrHyWb0eZshuDuz1hjIoAoGCCqGSM49\n"
    "AwEHoUQDQgAEPUrlO/XWzdQkF1v3u5MTqcg9u6eVl2CItpKlDZLs/2nuYmhhdJEQ\n"
    "zfG8ahq/NULrS7zpbEP7mgwY8A2YYi/URQ==\n"
    "-----END EC PRIVATE KEY-----\n";

// ...the same key as PKCS#8...
inline constexpr const char* p256Pkcs8 =
    "-----BEGIN PRIVATE KEY-----\n"
    "MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgGuMwgBvJoS1XfI+E\n"
    "CxsAB5QgGsfJZvR5myG4O7PWGMihRANCAAQ9SuU79dbN1CQXW/e7kxOpyD27p5WX\n"
    "YIi2kqUNkuz/ae5iaGF0kRDN8bxqGr81QutLvOlsQ/uaDBjwDZhiL9RF\n"
    "-----END PRIVATE KEY-----\n";

// ...and its public key.
inline constexpr const char* p256Public =
    "-----BEGIN PUBLIC KEY-----\n"
    "MFkwEwYHKoZIzj0CAQYIKoZIzj0DAQcDQgAEPUrlO/XWzdQkF1v3u5MTqcg9u6eV\n"
    "l2CItpKlDZLs/2nuYmhhdJEQzfG8ahq/NULrS7zpbEP7mgwY8A2YYi/URQ==\n"
    "-----END PUBLIC KEY-----\n";

// The base64 body of p256Sec1 (its DER), on one line.
inline constexpr const char* p256Sec1Base64 =
    "MHcCAQEEIBrjMIAbyaEtV3yPhAsbAAeUIBrHyWb0eZshuDuz1hjIoAoGCCqGSM49"
    "AwEHoUQDQgAEPUrlO/XWzdQkF1v3u5MTqcg9u6eVl2CItpKlDZLs/2nuYmhhdJEQ"
    "zfG8ahq/NULrS7zpbEP7mgwY8A2YYi/URQ==";

// A secp256k1 key: its scalar is also a valid P-256 scalar, so only the curve tells them apart.
inline constexpr const char* secp256k1Sec1 =
    "-----BEGIN EC PRIVATE KEY-----\n"
    "MHQCAQEEIHrFJkj5PUT74K6pZorh0nPSunZyL5k97sLGrd7u2QWLoAcGBSuBBAAK\n"
    "oUQDQgAEr2e4+MoVopPPZN5po0X1SnRmrJXM1ICC504ukjN7SULglgzfRt1Nck6Q\n"
    "AR18j3Bi7KBNpRcvr81uGWOYzQhF6g==\n"
    "-----END EC PRIVATE KEY-----\n";

inline constexpr const char* secp256k1Pkcs8 =
    "-----BEGIN PRIVATE KEY-----\n"
    "MIGEAgEAMBAGByqGSM49AgEGBSuBBAAKBG0wawIBAQQgesUmSPk9RPvgrqlmiuHS\n"
    "c9K6dnIvmT3uwsat3u7ZBYuhRANCAASvZ7j4yhWik89k3mmjRfVKdGaslczUgILn\n"
    "Ti6SM3tJQuCWDN9G3U1yTpABHXyPcGLsoE2lFy+vzW4ZY5jNCEXq\n"
    "-----END PRIVATE KEY-----\n";

inline constexpr const char* secp384r1Sec1 =
    "-----BEGIN EC PRIVATE KEY-----\n"
    "MIGkAgEBBDCF7frgI6hKSA/ppnbjMJrOhqROZU5mg9z1zITK6sMXy6Edkm/YQOPm\n"
    "/50JDshcWhCgBwYFK4EEACKhZANiAARPFVsdRUB7ca1muI0ZgkqnhPZmMmmtf+WG\n"
    "ToFIMpzieulTVRe/7EkJRtNNOsUb0471QprA1clrvnH6puu8NSG5di/f5uTYEq0n\n"
    "eLayfsdcjJ1p29wF4cVK33BY2DRZBzw=\n"
    "-----END EC PRIVATE KEY-----\n";

inline constexpr const char* ed25519 =
    "-----BEGIN PRIVATE KEY-----\n"
    "MC4CAQAwBQYDK2VwBCIEIIee58CzyX2wgtyzUThNI+Wb+dUxuxfszi9NMq+iBpl0\n"
    "-----END PRIVATE KEY-----\n";

// p256Sec1 encrypted with a password, in the legacy PEM form and as PKCS#8.
inline constexpr const char* p256EncryptedLegacy =
    "-----BEGIN EC PRIVATE KEY-----\n"
    "Proc-Type: 4,ENCRYPTED\n"
    "DEK-Info: AES-128-CBC,F310052D5207D0A67990709ADE45F8FA\n"
    "\n"
    "NIuKNxM3FJC/80QVIH0610g/lUK4/vquLNrM+gfH5qIp9cbdKz/n3rYKVVQNx3PX\n"
    "qfP5Op8eknoZl6mTP6uLswdco6s7GHkBmuuvUD3dkgELoAftrhY4tr91WLCNVuSz\n"
    "RkS1a7lW7zoSDvXNWq4cft3WH/MkUPANd8BlUW4gu4I=\n"
    "-----END EC PRIVATE KEY-----\n";

inline constexpr const char* p256EncryptedPkcs8 =
    "-----BEGIN ENCRYPTED PRIVATE KEY-----\n"
    "MIHsMFcGCSqGSIb3DQEFDTBKMCkGCSqGSIb3DQEFDDAcBAj3swW1hohudgICCAAw\n"
    "DAYIKoZIhvcNAgkFADAdBglghkgBZQMEASoEELCD3uHAAOeoci4ywCZ6CbQEgZBn\n"
    "2V9gS8iHD+UQ8fQh2G+sxeApP7UbfWFLidFsheWAeVwb7zmXPBlca6DfmZqQ01kB\n"
    "9Cw7vSd2BPVNU3mBwP1kSEhywU7K50B81P0JeeEEwB/Wi/CIH9qxqYQCA6JppIDs\n"
    "l8Cjl1IY3ksnpZizljz46mj7/Upp5qGDUPJsvkGRLS9Rh59XRt55MzROKPlXBjw=\n"
    "-----END ENCRYPTED PRIVATE KEY-----\n";

}  // namespace zentor::testkeys

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="zh_CN">
<context>
    <name>AccountModal</name>
    <message>
        <location filename="../qml/page/pc_modals/account/AccountModal.qml" line="9"/>
        <source>账户</source>
        <translation>Account</translation>
    </message>
    <message>
        <location filename="../qml/page/pc_modals/account/AccountModal.qml" line="34"/>
        <source>IP地址</source>
        <translation>IP address</translation>
    </message>
    <message>
        <location filename="../qml/page/pc_modals/account/AccountModal.qml" line="35"/>
        <source>流量统计</source>
        <translation>Traffic statistics</translation>
    </message>
    <message>
        <location filename="../qml/page/pc_modals/account/AccountModal.qml" line="36"/>
        <source>连接记录</source>
        <translation>Connection History</translation>
    </message>
    <message>
        <location filename="../qml/page/pc_modals/account/AccountModal.qml" line="37"/>
        <source>修改邮箱</source>
        <translation>Update email</translation>
    </message>
    <message>
        <location filename="../qml/page/pc_modals/account/AccountModal.qml" line="38"/>
        <source>修改密码</source>
        <translation>Update Password</translation>
    </message>
    <message>
        <location filename="../qml/page/pc_modals/account/AccountModal.qml" line="39"/>
        <source>切换账号</source>
        <translation>Switch Account</translation>
    </message>
    <message>
        <location filename="../qml/page/pc_modals/account/AccountModal.qml" line="120"/>
        <source>退出登录</source>
        <translation>Sign Out</translation>
    </message>
</context>
<context>
    <name>BindEmailModal</name>
    <message>
        <location filename="../qml/page/pc_modals/account/BindEmailModal.qml" line="9"/>
        <source>修改邮箱</source>
        <translation>Update email</translation>
    </message>
    <message>
        <location filename="../qml/page/pc_modals/account/BindEmailModal.qml" line="32"/>
        <source>请输入邮箱地址</source>
        <translation>Enter your email</translation>
    </message>
    <message>
        <location filename="../qml/page/pc_modals/account/BindEmailModal.qml" line="41"/>
        <source>发送验证码</source>
        <translation>Send captcha</translation>
    </message>
</context>
<context>
    <name>CheckMark</name>
    <message>
        <location filename="../qml/page/pc_modals/account/CheckMark.qml" line="12"/>
        <source>已选中</source>
        <translation>Selected</translation>
    </message>
</context>
<context>
    <name>CodeInput</name>
    <message>
        <location filename="../qml/page/pc_modals/account/CodeInput.qml" line="29"/>
        <source>验证码</source>
        <translation>Verification code</translation>
    </message>
</context>
<context>
    <name>ForgetModal</name>
    <message>
        <location filename="../qml/page/pc_modals/account/ForgetModal.qml" line="9"/>
        <source>忘记密码？</source>
        <translation>Forgot Password?</translation>
    </message>
    <message>
        <location filename="../qml/page/pc_modals/account/ForgetModal.qml" line="31"/>
        <source>请输入与您的账户链接的电子邮件地址</source>
        <translation>Please enter the email address linked to your account.</translation>
    </message>
    <message>
        <location filename="../qml/page/pc_modals/account/ForgetModal.qml" line="41"/>
        <source>请输入邮箱地址</source>
        <translation>Enter your email</translation>
    </message>
    <message>
        <location filename="../qml/page/pc_modals/account/ForgetModal.qml" line="50"/>
        <source>发送验证码</source>
        <translation>Send captcha</translation>
    </message>
</context>
<context>
    <name>LoginController</name>
    <message>
        <location filename="../src/ui/account/login_controller.cpp" line="57"/>
        <source>该账号已登录</source>
        <translation>Account has already logged in</translation>
    </message>
    <message>
        <location filename="../src/ui/account/login_controller.cpp" line="68"/>
        <source>登录成功！</source>
        <translation>Sign in successfully</translation>
    </message>
</context>
<context>
    <name>LoginModal</name>
    <message>
        <location filename="../qml/page/pc_modals/account/LoginModal.qml" line="10"/>
        <location filename="../qml/page/pc_modals/account/LoginModal.qml" line="133"/>
        <source>登录</source>
        <translation>Sign In</translation>
    </message>
    <message>
        <location filename="../qml/page/pc_modals/account/LoginModal.qml" line="43"/>
        <source>数字账户或邮箱</source>
        <translation>Digital account or Email</translation>
    </message>
    <message>
        <location filename="../qml/page/pc_modals/account/LoginModal.qml" line="53"/>
        <source>请输入数字账户或邮箱</source>
        <translation>Digital account/email</translation>
    </message>
    <message>
        <location filename="../qml/page/pc_modals/account/LoginModal.qml" line="64"/>
        <source>密码</source>
        <translation>Password</translation>
    </message>
    <message>
        <location filename="../qml/page/pc_modals/account/LoginModal.qml" line="81"/>
        <source>记住密码</source>
        <translation>Remember password</translation>
    </message>
    <message>
        <location filename="../qml/page/pc_modals/account/LoginModal.qml" line="125"/>
        <source>忘记密码？</source>
        <translation>Forgot password?</translation>
    </message>
    <message>
        <location filename="../qml/page/pc_modals/account/LoginModal.qml" line="145"/>
        <source>没有账号？</source>
        <translation>Don't have an account?</translation>
    </message>
    <message>
        <location filename="../qml/page/pc_modals/account/LoginModal.qml" line="153"/>
        <source>现在注册</source>
        <translation>Sign up</translation>
    </message>
</context>
<context>
    <name>ModalWrapper</name>
    <message>
        <location filename="../qml/page/pc_modals/account/ModalWrapper.qml" line="65"/>
        <source>返回</source>
        <translation>Back</translation>
    </message>
    <message>
        <location filename="../qml/page/pc_modals/account/ModalWrapper.qml" line="94"/>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>RegistController</name>
    <message>
        <location filename="../src/ui/account/regist_controller.cpp" line="67"/>
        <source>验证码已发送</source>
        <translation>Verification code has been sent</translation>
    </message>
    <message>
        <location filename="../src/ui/account/regist_controller.cpp" line="93"/>
        <source>两次输入密码不一致</source>
        <translation>Password mismatched</translation>
    </message>
    <message>
        <location filename="../src/ui/account/regist_controller.cpp" line="98"/>
        <source>未获取到数字ID，请稍后重试</source>
        <translation>Faild to get digital ID, please try again later.</translation>
    </message>
</context>
<context>
    <name>RegistModal</name>
    <message>
        <location filename="../qml/page/pc_modals/account/RegistModal.qml" line="10"/>
        <location filename="../qml/page/pc_modals/account/RegistModal.qml" line="170"/>
        <source>注册</source>
        <translation>Sign Up</translation>
    </message>
    <message>
        <location filename="../qml/page/pc_modals/account/RegistModal.qml" line="40"/>
        <source>您的数字账户</source>
        <translation>Your digital account</translation>
    </message>
    <message>
        <location filename="../qml/page/pc_modals/account/RegistModal.qml" line="100"/>
        <source>请输入密码以注册，您可以使用邮箱或数字ID跨端登录。</source>
        <translation>Please enter your password to register. You can use email or digital ID for cross end login.</translation>
    </message>
    <message>
        <location filename="../qml/page/pc_modals/account/RegistModal.qml" line="111"/>
        <source>设置密码 &amp; 邮箱</source>
        <translation>Set Password&amp;Email</translation>
    </message>
    <message>
        <location filename="../qml/page/pc_modals/account/RegistModal.qml" line="121"/>
        <source>绑定邮箱</source>
        <translation>Email</translation>
    </message>
    <message>
        <location filename="../qml/page/pc_modals/account/RegistModal.qml" line="131"/>
        <source>请输入验证码</source>
        <translation>Please enter verification code</translation>
    </message>
    <message>
        <location filename="../qml/page/pc_modals/account/RegistModal.qml" line="143"/>
        <source>输入8~12位密码</source>
        <translation>Enter 8~12 characters</translation>
    </message>
    <message>
        <location filename="../qml/page/pc_modals/account/RegistModal.qml" line="153"/>
        <source>确认密码</source>
        <translation>Confirm password</translation>
    </message>
    <message>
        <location filename="../qml/page/pc_modals/account/RegistModal.qml" line="162"/>
        <source>输入邀请码（可选）</source>
        <translation>Enter invitation code (optional)</translation>
    </message>
    <message>
        <location filename="../qml/page/pc_modals/account/RegistModal.qml" line="181"/>
        <source>已有账号？</source>
        <translation>Have an Account?</translation>
    </message>
    <message>
        <location filename="../qml/page/pc_modals/account/RegistModal.qml" line="189"/>
        <source>立即登录</source>
        <translation>Sign in</translation>
    </message>
</context>
<context>
    <name>RetrievePwdController</name>
    <message>
        <location filename="../src/ui/account/retrieve_pwd_controller.cpp" line="29"/>
        <source>两次输入密码不一致</source>
        <translation>Password mismatched</translation>
    </message>
</context>
<context>
    <name>RetrievePwdModal</name>
    <message>
        <location filename="../qml/page/pc_modals/account/RetrievePwdModal.qml" line="9"/>
        <source>忘记密码？</source>
        <translation>Forgot Password?</translation>
    </message>
    <message>
        <location filename="../qml/page/pc_modals/account/RetrievePwdModal.qml" line="35"/>
        <source>您的新密码必须与以前使用的密码不同。</source>
        <translation>Your new password must be different from the old one.</translation>
    </message>
    <message>
        <location filename="../qml/page/pc_modals/account/RetrievePwdModal.qml" line="46"/>
        <source>新密码</source>
        <translation>New Password</translation>
    </message>
    <message>
        <location filename="../qml/page/pc_modals/account/RetrievePwdModal.qml" line="56"/>
        <source>请再次输入新密码</source>
        <translation>Please re-enter your new password</translation>
    </message>
    <message>
        <location filename="../qml/page/pc_modals/account/RetrievePwdModal.qml" line="65"/>
        <source>重设密码</source>
        <translation>Reset password</translation>
    </message>
</context>
<context>
    <name>SucceedModal</name>
    <message>
        <location filename="../qml/page/pc_modals/account/SucceedModal.qml" line="42"/>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <location filename="../qml/page/pc_modals/account/SucceedModal.qml" line="56"/>
        <source>成功</source>
        <translation>Success</translation>
    </message>
    <message>
        <location filename="../qml/page/pc_modals/account/SucceedModal.qml" line="91"/>
        <source>注册成功！</source>
        <translation>Registration successful!</translation>
    </message>
    <message>
        <location filename="../qml/page/pc_modals/account/SucceedModal.qml" line="92"/>
        <source>密码已更改！</source>
        <translation>Your password has been reset!</translation>
    </message>
    <message>
        <location filename="../qml/page/pc_modals/account/SucceedModal.qml" line="93"/>
        <source>邮箱修改成功！</source>
        <translation>Email modification successful!</translation>
    </message>
    <message>
        <location filename="../qml/page/pc_modals/account/SucceedModal.qml" line="106"/>
        <source>继续登录</source>
        <translation>Proceed to Sign In</translation>
    </message>
    <message>
        <location filename="../qml/page/pc_modals/account/SucceedModal.qml" line="106"/>
        <source>确定</source>
        <translation>Confirm</translation>
    </message>
</context>
<context>
    <name>SwitchAccountController</name>
    <message>
        <location filename="../src/ui/account/switch_account_controller.cpp" line="65"/>
        <source>切换成功！</source>
        <translation>Switch successfully!</translation>
    </message>
</context>
<context>
    <name>SwitchAccountModal</name>
    <message>
        <location filename="../qml/page/pc_modals/account/SwitchAccountModal.qml" line="9"/>
        <source>切换账号</source>
        <translation>Switch Account</translation>
    </message>
    <message>
        <location filename="../qml/page/pc_modals/account/SwitchAccountModal.qml" line="37"/>
        <location filename="../qml/page/pc_modals/account/SwitchAccountModal.qml" line="81"/>
        <source>数字ID:</source>
        <translation>Digital ID:</translation>
    </message>
    <message>
        <location filename="../qml/page/pc_modals/account/SwitchAccountModal.qml" line="142"/>
        <location filename="../qml/page/pc_modals/account/SwitchAccountModal.qml" line="161"/>
        <source>添加账号</source>
        <translation>Add Account</translation>
    </message>
</context>
<context>
    <name>UpdatePwdController</name>
    <message>
        <location filename="../src/ui/account/update_pwd_controller.cpp" line="39"/>
        <source>两次输入密码不一致</source>
        <translation>Password mismatched</translation>
    </message>
</context>
<context>
    <name>UpdatePwdModal</name>
    <message>
        <location filename="../qml/page/pc_modals/account/UpdatePwdModal.qml" line="9"/>
        <source>修改密码</source>
        <translation>Update Password</translation>
    </message>
    <message>
        <location filename="../qml/page/pc_modals/account/UpdatePwdModal.qml" line="34"/>
        <source>请输入旧密码</source>
        <translation>Please enter old password</translation>
    </message>
    <message>
        <location filename="../qml/page/pc_modals/account/UpdatePwdModal.qml" line="44"/>
        <source>请输入新密码</source>
        <translation>Please enter new password</translation>
    </message>
    <message>
        <location filename="../qml/page/pc_modals/account/UpdatePwdModal.qml" line="54"/>
        <source>请再次输入新密码</source>
        <translation>Please re-enter your new password</translation>
    </message>
    <message>
        <location filename="../qml/page/pc_modals/account/UpdatePwdModal.qml" line="63"/>
        <source>重设密码</source>
        <translation>Reset password</translation>
    </message>
</context>
<context>
    <name>ValidatedInputField</name>
    <message>
        <location filename="../qml/page/pc_modals/account/ValidatedInputField.qml" line="30"/>
        <source>请输入账号或邮箱</source>
        <translation>Please enter account/email</translation>
    </message>
    <message>
        <location filename="../qml/page/pc_modals/account/ValidatedInputField.qml" line="31"/>
        <source>请输入密码</source>
        <translation>Enter your password</translation>
    </message>
    <message>
        <location filename="../qml/page/pc_modals/account/ValidatedInputField.qml" line="32"/>
        <source>请输入正确格式的密码</source>
        <translation>Password is invalid</translation>
    </message>
    <message>
        <location filename="../qml/page/pc_modals/account/ValidatedInputField.qml" line="33"/>
        <source>请输入邮箱</source>
        <translation>Please enter email</translation>
    </message>
    <message>
        <location filename="../qml/page/pc_modals/account/ValidatedInputField.qml" line="34"/>
        <source>请输入邮箱地址</source>
        <translation>Enter your email</translation>
    </message>
    <message>
        <location filename="../qml/page/pc_modals/account/ValidatedInputField.qml" line="35"/>
        <source>请输入正确格式的邮箱</source>
        <translation>Email is invalid</translation>
    </message>
    <message>
        <location filename="../qml/page/pc_modals/account/ValidatedInputField.qml" line="36"/>
        <source>请输入验证码</source>
        <translation>Please enter verification code</translation>
    </message>
    <message>
        <location filename="../qml/page/pc_modals/account/ValidatedInputField.qml" line="101"/>
        <source>显示密码</source>
        <translation>Show password</translation>
    </message>
    <message>
        <location filename="../qml/page/pc_modals/account/ValidatedInputField.qml" line="101"/>
        <source>隐藏密码</source>
        <translation>Hide password</translation>
    </message>
    <message>
        <location filename="../qml/page/pc_modals/account/ValidatedInputField.qml" line="154"/>
        <source>发送验证码</source>
        <translation>Send captcha</translation>
    </message>
</context>
<context>
    <name>VerifyController</name>
    <message>
        <location filename="../src/ui/account/verify_controller.cpp" line="28"/>
        <source>验证码已发送</source>
        <translation>Verification code has been sent</translation>
    </message>
</context>
<context>
    <name>VerifyModal</name>
    <message>
        <location filename="../qml/page/pc_modals/account/VerifyModal.qml" line="10"/>
        <source>输入验证码</source>
        <translation>Input OTP code</translation>
    </message>
    <message>
        <location filename="../qml/page/pc_modals/account/VerifyModal.qml" line="53"/>
        <source>验证</source>
        <translation>Verify</translation>
    </message>
    <message>
        <location filename="../qml/page/pc_modals/account/VerifyModal.qml" line="64"/>
        <source>没收到验证码？</source>
        <translation>Didn't receive code?</translation>
    </message>
    <message>
        <location filename="../qml/page/pc_modals/account/VerifyModal.qml" line="72"/>
        <source>重新发送</source>
        <translation>Resend code</translation>
    </message>
</context>
</TS>
